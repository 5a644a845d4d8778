// Where a command's text goes: a buffered stream over a file descriptor that remembers the first
// failed write, or a string for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TextOutput {
public:
    virtual ~TextOutput() = default;

    TextOutput& operator<<(std::string_view text) {
        write(text);
        return *this;
    }
    TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextOutput& operator<<(int64_t n) { return *this << std::string_view(std::to_string(n)); }
    TextOutput& operator<<(int n) { return *this << static_cast<int64_t>(n); }
    TextOutput& operator<<(size_t n) { return *this << std::string_view(std::to_string(n)); }

    virtual void write(std::string_view text) = 0;
    // Hands what is buffered to the system; failed() tells whether anything was lost so far.
    virtual void flush() {}
    // The system's error number of the first write that failed, or 0.
    virtual int failure() const { return 0; }
    bool failed() const { return failure() != 0; }
};

// Text collected in a string.
class StringOutput : public TextOutput {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A file descriptor (standard output or error), written in blocks. After a failed write nothing more
// is written, so a full disk or a closed pipe ends the output at once.
class DescriptorOutput : public TextOutput {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
    ~DescriptorOutput() override { flush(); }
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    void write(std::string_view text) override;
    void flush() override;
    int failure() const override { return failure_; }

private:
    int descriptor_;
    int failure_ = 0;
    std::string buffer_;
};
