/*
 * Runs tables of cases against the splitting of coded list items and the restoring of a saved
 * window position, then writes a placement to an ini file and reads it back. Saved placements are
 * in twips and restored geometry is in pixels. The tests share no state.
 */
#include "app/CodeLabelledItem.h"
#include "app/WindowPlacement.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeLabelledItem, CodeAndLabel) {
    const struct {
        const char *text;
        long code;
        // Only the first hyphen after the number splits the item, so 0-下-上 has the label 下-上, and
        // a leading minus belongs to the code. Text without a number in front gives -1 and stays
        // whole as the label.
        const char *label;
    } cases[] = {
        {"2-切り上げ", 2, "切り上げ"}, {"-2-ラベル", -2, "ラベル"}, {"宅地", -1, "宅地"},
        {"", -1, ""},                   {"13-東京都", 13, "東京都"}, {"0-下-上", 0, "下-上"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CodeOfItem(QString::fromUtf8(c.text)), c.code) << c.text;
        EXPECT_EQ(LabelOfItem(QString::fromUtf8(c.text)), QString::fromUtf8(c.label)) << c.text;
    }
}

TEST(WindowPlacement, RestoringKeepsTheWindowOnTheScreen) {
    const int t = WindowPlacement::kTwipsPerPixel;
    const struct {
        const char *name;
        // The saved numbers put top before left: 100 and 50 come back as y 100 and x 50. Centring
        // on 1024 by 768 gives (1024 - 320) / 2 = 352 and (768 - 240) / 2 = 264.
        WindowPlacement saved;
        RestoredGeometry expected;
    } cases[] = {
        {"kept", {true, 100 * t, 50 * t, 600 * t, 400 * t, 0}, {50, 100, 600, 400, false}},
        {"wider than the screen", {true, 10 * t, 300 * t, 2000 * t, 400 * t, 0}, {0, 10, 1024, 400, false}},
        {"taller than the screen", {true, 10 * t, 30 * t, 600 * t, 900 * t, 0}, {30, 0, 600, 768, false}},
        {"minimised", {true, 500 * t, 500 * t, 600 * t, 400 * t, 1}, {0, 0, 320, 240, false}},
        {"maximised", {true, 0, 0, 600 * t, 400 * t, 2}, {0, 0, 600, 400, true}},
        {"no position: centred", {false, 0, 0, 0, 0, 0}, {352, 264, 320, 240, false}},
    };
    for (const auto &c : cases) {
        const RestoredGeometry g = RestorePlacement(c.saved, 1024, 768, 320, 240, true);
        EXPECT_EQ(g.x, c.expected.x) << c.name;
        EXPECT_EQ(g.y, c.expected.y) << c.name;
        EXPECT_EQ(g.width, c.expected.width) << c.name;
        EXPECT_EQ(g.height, c.expected.height) << c.name;
        EXPECT_EQ(g.maximised, c.expected.maximised) << c.name;
    }
}

TEST(WindowPlacement, ReadsWhatItWrote) {
    TestAppFolder folder;
    const QString file = folder.file(QStringLiteral("WindowPos.ini"));
    // Nothing has been written yet, so the read reports no position.
    EXPECT_FALSE(WindowPlacement::Read(file, QStringLiteral("frmMain")).hasPosition);
    WindowPlacement placement{true, 1500, 3000, 9000, 6000, 2};
    placement.Write(file, QStringLiteral("frmMain"), true);
    const WindowPlacement read = WindowPlacement::Read(file, QStringLiteral("frmMain"));
    EXPECT_TRUE(read.hasPosition);
    EXPECT_EQ(read.left, 3000);
    EXPECT_EQ(read.height, 6000);
    EXPECT_EQ(read.state, 2);
}

}  // namespace
