/*
 * Turns a device program's raw record and text log into a Device, then judges it with gtest
 * expectations that compare reports as hex text.
 */
#include "rig_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rig {

std::optional<std::string> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(const Report& r) {
    std::string s;
    // Two digits, a space and the terminator fill it exactly.
    char b[4];
    for (uint8_t v : r) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    return s;
}

Device ReadDevice(const std::string& dir) {
    Device d;
    // A missing file counts as empty, giving no reports instead of an error.
    const std::string bytes = Slurp(dir + "/reports.bin").value_or("");
    // Takes whole records only: 100 bytes give two reports and leave 18 trailing.
    for (std::size_t at = 0; at + 41 <= bytes.size(); at += 41) {
        Report r;
        for (std::size_t i = 0; i < 41; ++i)
            r[i] = static_cast<uint8_t>(bytes[at + i]);
        d.reports.push_back(r);
    }
    d.trailingBytes = bytes.size() % 41;
    std::istringstream log(Slurp(dir + "/device.log").value_or(""));
    for (std::string line; std::getline(log, line);)
        if (line.rfind("SET_REPORT", 0) == 0) d.setReports.push_back(line);
    return d;
}

void ExpectReports(const std::vector<Report>& got, const std::vector<Report>& want) {
    // Stops here on a mismatch, so the loop never indexes past got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(Hex(got[i]), Hex(want[i])) << "report " << i + 1;
}

void ExpectCleanLog(const Device& d) {
    EXPECT_EQ(d.trailingBytes, 0u);
    for (const std::string& line : d.setReports)
        EXPECT_NE(line.find(" 0x0300 41 "), std::string::npos) << line;
}

} // namespace rig
