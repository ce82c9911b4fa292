#include "app/CommandHead.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The launcher reads the arguments without Qt; the programs it starts read them with Qt. Both must
// see the same texts, malformed bytes and byte order marks included, or the launcher's usage error
// would name another word than the program's.
std::string qtText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.c_str()).toStdString();
}

TEST(CommandHead, ReadsTheArgumentsAsQtReadsThem) {
    const std::vector<std::string> cases{
        "generate", "Схема.PrjPcb", "\xEF\xBB\xBFgenerate", "a\xEF\xBB\xBF",    "\xEF\xBB\xBF\xEF\xBB\xBF",
        "\xEF\xBB", "\xC0\x80",     "\xED\xA0\x80",         "\xF4\x90\x80\x80", "\xF0\x9F\x98\x80",
        "\xE2\x82", "\xE2\x82x",    "\xF0\x9F\x98",         "\xEF\xBF\xBE",     "\xFF\xFE",
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(CommandLine::ArgumentText(bytes), qtText(bytes)) << bytes;

    // Every short sequence of the bytes where the readings could part.
    const unsigned char edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBB, 0xBF, 0xC0,
                                   0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::vector<std::string> texts{""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : texts)
            for (const unsigned char b : edges) {
                const std::string bytes = text + char(b);
                ASSERT_EQ(CommandLine::ArgumentText(bytes), qtText(bytes)) << bytes;
                longer.push_back(bytes);
            }
        texts = std::move(longer);
    }
}

// The windows' words are told apart from a command as Qt compares them without letter case, the
// long s as an s.
TEST(CommandHead, TellsTheWindowsWordsFromACommand) {
    const struct {
        const char* first;
        bool command;
    } cases[] = {
        {"/Install", false},       {"/INSTALL", false}, {"/uninstall", false}, {"/in\xC5\xBFtall", false},
        {"/Installs", true},       {"/In stall", true}, {"generate", true},    {"-platform", false},
        {"--style=fusion", false}, {"--doc", true},     {"-", true},
    };
    for (const auto& c : cases) {
        char program[] = "zelt";
        std::string first = c.first;
        char* argv[] = {program, first.data(), nullptr};
        EXPECT_EQ(CommandLine::IsCommand(2, argv), c.command) << c.first;
    }
}

} // namespace
