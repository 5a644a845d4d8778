/*
 * Turns a program's command-line words into options, values and positionals, and lays out the help
 * text from the same definitions. Options are added before parse, since parse sizes the value
 * lists from them; the index addOption returns is then the key for isSet and value. parse goes
 * through register_ and takeValue, which collect unknown names and a value error for errorText to
 * word. Single-dash words and help texts pass through Characters and Utf8, so letters and columns
 * are counted in characters while the interface stays in bytes.
 */
#include "cli/ArgumentParser.h"

#include "file/FileAccess.h"

#include <algorithm>

namespace {

// Text as characters for the wrapping, which counts characters, not bytes.
std::u32string Characters(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t length = Utf8SequenceLength(utf8, i);
        if (length == 0) {
            // A byte that starts no sequence is held as 0xDC00 plus its value, so 0xFF becomes
            // U+DCFF and Utf8 can give back the same byte.
            out += static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The mask keeps the lead byte's payload bits: for C3 A9, length 2 gives 0x1F, so 3, and
        // the next byte makes it 3 << 6 | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        // Tested before the ranges below, or a byte held by Characters would come out as a
        // three-byte sequence.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Counts line feeds and no-break spaces as blanks too, so Wrapped may break a line at them.
bool IsBlank(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

constexpr size_t LineWidth = 79;
constexpr std::u32string_view Indent = U"  ";

// One option or argument: its names in a column of `width` characters, its description wrapped
// beside them, breaking after the last blank that fits or, without one, where the line is full.
std::u32string Wrapped(const std::u32string& names, size_t width, const std::u32string& description) {
    size_t nameAt = 0;
    // Hands out the names `width` characters at a time, then empty pieces once they run out, so
    // long names continue beside the description's later lines.
    auto nextNames = [&] {
        std::u32string piece = names.substr(nameAt, width);
        nameAt += piece.size();
        return piece;
    };
    std::u32string text;
    size_t lineStart = 0;
    bool breakable = false;
    size_t lastBreakable = 0;
    // What the indent, the names column and one space leave of the line: width 15 gives 79 - (2 +
    // 15 + 1) = 61. The subtraction is unsigned, so width must stay small; helpText caps it at 50.
    const size_t max = LineWidth - (Indent.size() + width + 1);
    size_t x = 0;
    const size_t length = description.size();
    for (size_t i = 0; i < length; ++i) {
        ++x;
        const char32_t c = description[i];
        if (IsBlank(c)) {
            breakable = true;
            lastBreakable = i;
        }
        size_t breakAt = 0, nextLineStart = 0;
        bool breaking = true;
        // The order of the cases matters. An overfull line goes back to its last blank, which is
        // dropped; a blank just past the limit therefore still ends a full line. Text without a
        // blank is cut after the current character, and the description's end closes the last line
        // the same way. Only then does a line feed force a break.
        if (x > max && breakable) {
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((x > max - 1 && !breakable) || i == length - 1) {
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (c == '\n') {
            breakAt = i;
            nextLineStart = i + 1;
        } else {
            breaking = false;
        }
        if (!breaking) continue;
        std::u32string column = nextNames();
        column.resize(std::max(column.size(), width), U' ');
        text += Indent;
        text += column;
        text += U' ';
        text += description.substr(lineStart, breakAt - lineStart);
        text += U'\n';
        x = 0;
        breakable = false;
        lineStart = nextLineStart;
        if (lineStart < length && IsBlank(description[lineStart])) ++lineStart; // no line starts blank
        // The loop's step moves past the line's first character, as it always has.
        i = lineStart;
    }
    // Names left over when the description ends, or all of them when it is empty, get lines of
    // their own.
    while (nameAt < names.size()) {
        text += Indent;
        text += nextNames();
        text += U'\n';
    }
    return text;
}

} // namespace

int ArgumentParser::addOption(OptionDef option) {
    options_.push_back(std::move(option));
    return static_cast<int>(options_.size()) - 1;
}

void ArgumentParser::addPositional(std::string name, std::string description, std::string syntax) {
    // Has to come before the moves below, which empty name.
    if (syntax.empty()) syntax = name;
    positionalDefs_.push_back({std::move(name), std::move(description), std::move(syntax)});
}

// Names are compared without their dashes; if two options share one, the option added first wins.
int ArgumentParser::find(const std::string& name) const {
    for (size_t i = 0; i < options_.size(); ++i)
        for (const std::string& n : options_[i].names)
            if (n == name) return static_cast<int>(i);
    return -1;
}

bool ArgumentParser::register_(const std::string& name) {
    const int option = find(name);
    if (option < 0) {
        unknown_.push_back(name);
        return false;
    }
    found_.push_back(option);
    return true;
}

// Takes the value from after the first "=", so "--a=b=c" gives "b=c", or else from the next word,
// even one that begins with a dash. Advancing `at` keeps parse from reading that word again.
bool ArgumentParser::takeValue(const std::string& name, const std::string& argument, size_t& at,
                               const std::vector<std::string>& arguments) {
    const int option = find(name);
    // An unknown last letter of a short word gets here; register_ has already noted it, so no
    // second error is made.
    if (option < 0) return true;
    const size_t assign = argument.find('=');
    if (!options_[static_cast<size_t>(option)].valueName.empty()) {
        if (assign == std::string::npos) {
            if (++at == arguments.size()) {
                error_ = "Missing value after '" + argument + "'.";
                return false;
            }
            values_[static_cast<size_t>(option)].push_back(arguments[at]);
        } else {
            values_[static_cast<size_t>(option)].push_back(argument.substr(assign + 1));
        }
    } else if (assign != std::string::npos) {
        error_ = "Unexpected value after '" + argument.substr(0, assign) + "'.";
        return false;
    }
    return true;
}

bool ArgumentParser::parse(const std::vector<std::string>& arguments) {
    found_.clear();
    unknown_.clear();
    positionals_.clear();
    error_.clear();
    values_.assign(options_.size(), {});
    // An error does not stop the loop, so errorText can name every unknown option at once.
    bool error = false;
    bool positionalOnly = false;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (positionalOnly) {
            positionals_.push_back(argument);
        } else if (argument.rfind("--", 0) == 0) {
            if (argument.size() == 2) {
                positionalOnly = true;
                continue;
            }
            const size_t assign = argument.find('=');
            // For "--out=a" the "=" is at 5, so 3 characters from 2 on give "out".
            const std::string name = argument.substr(2, assign == std::string::npos ? assign : assign - 2);
            if (!register_(name) || !takeValue(name, argument, at, arguments)) error = true;
        } else if (argument.rfind('-', 0) == 0) {
            if (argument.size() == 1) { // "-": the standard input
                positionals_.push_back(argument);
                continue;
            }
            // Every character a short option of its own; one with a value takes the rest of the word.
            const std::u32string word = Characters(argument);
            std::string name;
            bool valueFound = false;
            // With v a plain option and o one that takes a value, "-vofile" and "-vo=file" both
            // set v and give o "file". "-vo" leaves the loop with no value found, so takeValue
            // fetches the next word.
            for (size_t pos = 1; pos < word.size(); ++pos) {
                name = Utf8(word.substr(pos, 1));
                if (!register_(name)) {
                    error = true;
                    continue;
                }
                const OptionDef& option = options_[static_cast<size_t>(find(name))];
                if (!option.valueName.empty()) {
                    if (pos + 1 < word.size()) {
                        if (word[pos + 1] == U'=') ++pos;
                        values_[static_cast<size_t>(find(name))].push_back(Utf8(word.substr(pos + 1)));
                        valueFound = true;
                    }
                    break;
                }
                // Stops at "-v=1" with name still "v", so that takeValue reports the unexpected
                // value instead of "=" being looked up as an option.
                if (pos + 1 < word.size() && word[pos + 1] == U'=') break;
            }
            if (!valueFound && !takeValue(name, argument, at, arguments)) error = true;
        } else {
            positionals_.push_back(argument);
            // With optionsEnd_ set, the first word without a leading dash makes the rest
            // positional, dashes or not.
            if (optionsEnd_) positionalOnly = true;
        }
    }
    return !error;
}

std::string ArgumentParser::errorText() const {
    // A value error hides the unknown names; with neither, the text is empty.
    if (!error_.empty()) return error_;
    if (unknown_.size() == 1) return "Unknown option '" + unknown_.front() + "'.";
    if (unknown_.size() > 1) {
        std::string text = "Unknown options: ";
        for (size_t i = 0; i < unknown_.size(); ++i)
            text += (i ? ", " : "") + unknown_[i];
        return text + ".";
    }
    return {};
}

bool ArgumentParser::isSet(int option) const {
    return std::find(found_.begin(), found_.end(), option) != found_.end();
}

// The last value given wins, and an option without one yields an empty string. An index outside
// the lists parse made throws std::out_of_range.
std::string ArgumentParser::value(int option) const {
    const auto& given = values_.at(static_cast<size_t>(option));
    return given.empty() ? std::string() : given.back();
}

std::string ArgumentParser::helpText(const std::string& usage) const {
    std::string text = "Usage: " + usage;
    if (!options_.empty()) text += " [options]";
    for (const Positional& p : positionalDefs_)
        text += " " + p.syntax;
    text += "\n";
    if (!description_.empty()) text += description_ + "\n";
    text += "\n";
    if (!options_.empty()) text += "Options:\n";
    std::vector<std::u32string> names;
    size_t longest = 0;
    for (const OptionDef& option : options_) {
        std::string shown;
        // Names of one character get one dash, longer ones two: h and help show as "-h, --help".
        // Counting characters keeps a non-ASCII letter short.
        for (const std::string& n : option.names)
            shown += (shown.empty() ? "" : ", ") + std::string(Characters(n).size() == 1 ? "-" : "--") + n;
        if (!option.valueName.empty()) shown += " <" + option.valueName + ">";
        names.push_back(Characters(shown));
        longest = std::max(longest, names.back().size());
    }
    for (const Positional& p : positionalDefs_)
        longest = std::max(longest, Characters(p.name).size());
    // Options and arguments share one width, so their descriptions line up. The extra 1 leaves two
    // spaces after the longest name; names past the cap of 50 wrap within their column.
    const size_t width = std::min<size_t>(50, longest + 1);
    std::u32string body;
    for (size_t i = 0; i < options_.size(); ++i)
        body += Wrapped(names[i], width, Characters(options_[i].description));
    if (!positionalDefs_.empty()) {
        if (!options_.empty()) body += U"\n";
        body += U"Arguments:\n";
        for (const Positional& p : positionalDefs_)
            body += Wrapped(Characters(p.name), width, Characters(p.description));
    }
    return text + Utf8(body);
}
