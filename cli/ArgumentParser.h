// lirvctl's command-line parser: options given as --name, --name=value, --name value or compacted
// short ones (-hv), "--" ending the options, "-" a positional argument, and a help text whose
// options and arguments are wrapped at 79 columns. Its messages and help layout are the ones lirvctl
// has always printed, so scripts that read them keep working.
#pragma once

#include <string>
#include <vector>

struct OptionDef {
    std::vector<std::string> names; // "h", "help": one letter is -h, more is --help
    std::string description;
    std::string valueName; // empty for an option that takes no value
};

class ArgumentParser {
public:
    explicit ArgumentParser(std::string description = {}) : description_(std::move(description)) {}

    // Returns the option's number for isSet and value.
    int addOption(OptionDef option);
    void addPositional(std::string name, std::string description, std::string syntax = {});
    // Once the first positional argument is seen, every word after it is positional too.
    void stopOptionsAtFirstPositional() { optionsEnd_ = true; }

    // `arguments` are the words after the program name. False on an unknown option or a missing or
    // unexpected value; errorText() then says which.
    bool parse(const std::vector<std::string>& arguments);
    std::string errorText() const;

    bool isSet(int option) const;
    // The value given last, or empty.
    std::string value(int option) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

    // "Usage: <usage> [options] <positionals' syntax>", the description, then the options and the
    // arguments, each with its description wrapped beside its name.
    std::string helpText(const std::string& usage) const;

private:
    struct Positional {
        std::string name, description, syntax;
    };
    int find(const std::string& name) const;
    bool register_(const std::string& name);
    bool takeValue(const std::string& name, const std::string& argument, size_t& at,
                   const std::vector<std::string>& arguments);

    std::string description_;
    std::vector<OptionDef> options_;
    std::vector<Positional> positionalDefs_;
    bool optionsEnd_ = false;

    std::vector<int> found_;
    std::vector<std::vector<std::string>> values_;
    std::vector<std::string> unknown_;
    std::vector<std::string> positionals_;
    std::string error_;
};
