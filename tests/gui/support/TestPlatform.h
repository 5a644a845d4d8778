// A platform for the GUI tests: records beeps, questions and errors, answers dialogs from queues.
#pragma once

#include <deque>

#include <QString>
#include <QStringList>

#include "app/Platform.h"

#include <QWidget>

class TestPlatform : public Platform {
public:
    int errorBeeps = 0;
    int beeps = 0;
    QStringList questions;            // texts of AskYesNoWarning, in order
    QStringList saveChangesQuestions; // texts of AskSaveChanges, in order
    QStringList errors;               // texts of ShowError, in order
    QStringList explanations;         // "objectName: text" of ExplainControl, in order
    QStringList saveFilters;          // filter, then default suffix, of every save dialog
    QStringList openFilters;

    std::deque<bool> answers; // next answers to AskYesNoWarning; empty: No
    // next answers to AskSaveChanges; empty: Discard, so a command goes on as it would without changes
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::deque<QString> saveFileNames; // next names from the save dialog; empty: cancelled
    std::deque<QString> openFileNames; // next names from the open dialog; empty: cancelled

    void ErrorBeep() override { ++errorBeeps; }
    void Beep() override { ++beeps; }

    bool AskYesNoWarning(QWidget*, const QString& text) override {
        questions << text;
        return Take(answers, false);
    }

    SaveChangesAnswer AskSaveChanges(QWidget*, const QString& text) override {
        saveChangesQuestions << text;
        return Take(saveChangesAnswers, SaveChangesAnswer::Discard);
    }

    QString GetSaveFileName(QWidget*, const QString& filter, const QString& defaultSuffix) override {
        saveFilters << filter << defaultSuffix;
        return Take(saveFileNames, QString());
    }

    QString GetOpenFileName(QWidget*, const QString& filter) override {
        openFilters << filter;
        return Take(openFileNames, QString());
    }

    void ShowError(QWidget*, const QString& text) override { errors << text; }
    void ExplainControl(QWidget* control, const QString& text) override {
        explanations << control->objectName() + QStringLiteral(": ") + text;
    }

private:
    template <class T> static T Take(std::deque<T>& queue, T whenEmpty) {
        if (queue.empty()) return whenEmpty;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Installs a fresh TestPlatform for one scope and puts the one before it back.
class ScopedTestPlatform : public TestPlatform {
public:
    ScopedTestPlatform() : previous_(&CurrentPlatform()) { SetPlatform(this); }
    ~ScopedTestPlatform() override { SetPlatform(previous_); }
    ScopedTestPlatform(const ScopedTestPlatform&) = delete;
    ScopedTestPlatform& operator=(const ScopedTestPlatform&) = delete;

private:
    Platform* previous_;
};
