/*
 * Feeds word lists to ArgumentParser and compares the result of parse() with the flags, values,
 * positionals and error text read back from it. Sample builds the parser that two of the tests
 * share: options are registered first, then parse() runs, and results are asked for by
 * registration index. The last test parses nothing and compares a whole help text.
 */
#include "cli/ArgumentParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows fill the fields in order and may stop early; whatever a row leaves out must then hold its
// default after parsing.
struct ParserCase {
    std::vector<std::string> words{};
    bool ok = false;
    std::string error{};                    // errorText() when not ok
    std::vector<std::string> positionals{}; // when ok
    bool force = false, help = false;
    std::string tab{}; // the value of --tab
};

// An import-like command: --force, -h/--help, --tab N, two positionals.
ArgumentParser Sample(bool stopAtFirstPositional = false) {
    ArgumentParser parser("A command.");
    parser.addOption({{"h", "help"}, "Shows this help.", {}});
    parser.addOption({{"force"}, "Replace.", {}});
    parser.addOption({{"tab"}, "A tab.", "N"});
    parser.addPositional("IN", "Input.");
    parser.addPositional("OUT", "Output.");
    if (stopAtFirstPositional) parser.stopOptionsAtFirstPositional();
    return parser;
}

TEST(ArgumentParser, OptionsValuesAndPositionals) {
    // Rules held by the rows: a lone "-" is a positional, "--" ends the options, the last --tab
    // wins (1, then 7), and --tab takes the next word even when it is "-h". "-xhy" is read as
    // three letters; h is known, so only x and y are reported.
    const ParserCase cases[] = {
        {{"a", "b"}, true, "", {"a", "b"}},
        {{"--force", "a", "b"}, true, "", {"a", "b"}, true},
        {{"a", "--force", "b"}, true, "", {"a", "b"}, true},
        {{"-", "b"}, true, "", {"-", "b"}},
        {{"--", "--force", "-h"}, true, "", {"--force", "-h"}},
        {{"-h"}, true, "", {}, false, true},
        {{"--tab", "4", "a"}, true, "", {"a"}, false, false, "4"},
        {{"--tab=4"}, true, "", {}, false, false, "4"},
        {{"--tab", "1", "--tab=7"}, true, "", {}, false, false, "7"},
        {{"--tab", "-h"}, true, "", {}, false, false, "-h"},
        {{"--tab="}, true, "", {}, false, false, ""},
        {{"--tab"}, false, "Missing value after '--tab'."},
        {{"--force=1"}, false, "Unexpected value after '--force'."},
        {{"--bogus"}, false, "Unknown option 'bogus'."},
        {{"--Force"}, false, "Unknown option 'Force'."},
        {{"-x"}, false, "Unknown option 'x'."},
        {{"-xhy"}, false, "Unknown options: x, y."},
        {{"-h=1"}, false, "Unexpected value after '-h'."},
        {{"-ж"}, false, "Unknown option 'ж'."},
        {{"--bogus", "-z"}, false, "Unknown options: bogus, z."},
    };
    for (const ParserCase& c : cases) {
        ArgumentParser parser = Sample();
        std::string words;
        for (const std::string& w : c.words)
            words += w + " ";
        ASSERT_EQ(parser.parse(c.words), c.ok) << words << parser.errorText();
        if (!c.ok) {
            EXPECT_EQ(parser.errorText(), c.error) << words;
            continue;
        }
        EXPECT_EQ(parser.positionals(), c.positionals) << words;
        // The indexes follow the addOption calls in Sample: 0 is help, 1 is force, 2 is tab.
        // Reordering those calls breaks these lines.
        EXPECT_EQ(parser.isSet(1), c.force) << words;
        EXPECT_EQ(parser.isSet(0), c.help) << words;
        EXPECT_EQ(parser.value(2), c.tab) << words;
    }
}

// The program's own parser hands everything after the command's name to the command.
TEST(ArgumentParser, OptionsAfterTheFirstPositionalCanBelongToIt) {
    ArgumentParser parser = Sample(true);
    // "--bogus" would fail the parse if it were still read as an option; "--force" counts because
    // it stands before "export".
    ASSERT_TRUE(parser.parse({"--force", "export", "--bogus", "-h"}));
    EXPECT_TRUE(parser.isSet(1));
    EXPECT_FALSE(parser.isSet(0));
    EXPECT_EQ(parser.positionals(), (std::vector<std::string>{"export", "--bogus", "-h"}));
}

// Descriptions wrap after the last blank that fits in 79 columns, counting characters, not bytes.
TEST(ArgumentParser, HelpWrapsDescriptionsByCharacters) {
    ArgumentParser parser("Line one of the description.");
    parser.addOption({{"h", "help"}, "Shows this help.", {}});
    // Descriptions start after 15 columns: two blanks, the 11 characters of "--voltmeter", two
    // blanks. The first line ends at 77 characters, and the next word would make it 81. Cyrillic
    // letters take two bytes in UTF-8, so counting bytes would break far earlier.
    parser.addOption({{"voltmeter"},
                      "Отправлять пару вольтметра вместе с уставками нагревателя, как это делает флажок "
                      "на вкладке нагревателя.",
                      {}});
    parser.addPositional("FILE", "The file.", "[FILE]");
    EXPECT_EQ(parser.helpText("lirvctl x"),
              "Usage: lirvctl x [options] [FILE]\n"
              "Line one of the description.\n"
              "\n"
              "Options:\n"
              "  -h, --help   Shows this help.\n"
              "  --voltmeter  Отправлять пару вольтметра вместе с уставками нагревателя, как\n"
              "               это делает флажок на вкладке нагревателя.\n"
              "\n"
              "Arguments:\n"
              "  FILE         The file.\n");
}

} // namespace
