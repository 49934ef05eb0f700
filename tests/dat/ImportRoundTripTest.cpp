#include "dat/ImportDats.h"

#include "data/CrcText.h"
#include "platform/qt/QtText.h"
#include "scanner/Crc32.h"
#include "tests/dat/DatXml.h"
#include "tests/support/TestForm.h"
#include "window/ScanDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::DatGame;
using Texts = std::vector<std::string>;

namespace {

constexpr std::size_t DISK_SIZE = 901120;

/// A disk image of the usual size whose bytes depend on `seed`.
std::string DiskImage(unsigned seed)
{
    std::string image(DISK_SIZE, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : image) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return image;
}

/// The CRC text of `content`, in lower case as many DATs write it.
std::string LowerCrc(const std::string& content)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    std::string text = data::CrcText(~scanner::UpdateCrc32(0xFFFFFFFFu, bytes, content.size()));
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// What users do: import the DAT of the disks they own, scan them, and see every
// complete set, of up to 20 disks, listed and ticked, and nothing else.
TEST(ImportRoundTripTest, EveryCompleteSetIsRecordedAndTickedAfterAScan)
{
    struct Disk {
        const char* dat_name; ///< the DAT's name of the disk
        bool owned; ///< whether the scanned folder holds its image
    };
    const Disk disks[] = {
        { "Alpha (1990)(PD)", true }, { "Bravo (1991)(PD)(Disk 1 of 2)", true },
        { "Bravo (1991)(PD)(Disk 2 of 2)", true }, { "Charlie (1992)(Disk 1 of 3)[a]", true },
        { "Charlie (1992)(Disk 2 of 3)[b]", true }, { "Charlie (1992)(Disk 3 of 3)", true },
        { "Delta (AGA)(Disk 1 of 4)", true }, { "Delta (AGA)(Disk 2 of 4)", true },
        { "Delta (AGA)(Disk 3 of 4)", true }, { "Delta (AGA)(Disk 4 of 4)", true },
        { "Caf\xC3\xA9 Racer (1993)", true }, { "Echo (Disk 1 of 2)", true }, // the DAT lacks disk 2
        { "Foxtrot (Disk 1 of 5)", true }, { "Foxtrot (Disk 2 of 5)", true }, { "Foxtrot (Disk 3 of 5)", true },
        { "Foxtrot (Disk 4 of 5)", true }, { "Foxtrot (Disk 5 of 5)", true }, { "Golf (Disk 1 of 2)", true },
        { "Golf (Disk 2 of 2)", false }, // the user lacks disk 2
    };
    testing_support::TestForm test;
    const std::string tree = "/collection/";
    std::vector<DatGame> dat;
    unsigned seed = 0;
    for (const Disk& disk : disks) {
        const std::string image = DiskImage(++seed);
        dat.push_back({ disk.dat_name, LowerCrc(image) });
        if (disk.owned)
            test.memory_files.AddFile(tree + "disks/" + std::to_string(seed) + ".adf", image);
    }
    test.memory_files.AddFile(std::string(testing_support::TestForm::MEMORY_APP_DIR) + "zarvo.dat",
        dat::ImportDats({ { "own.dat", testing_support::DatXml(dat) } }, {}, {}).database);

    test.OpenStores();
    test.form.state.game_db->ListAllLines(test.form.state.boxcrc);
    test.dialogs.folder_answers.push_back(tree);
    window::Button1Click(test.form);

    const std::string cafe = "Caf\xC3\xA9 Racer (1993)";
    EXPECT_EQ(test.ListTexts(1), Texts { "[x] Alpha (1990)(PD)" });
    EXPECT_EQ(test.ListTexts(2), Texts { "[x] Bravo (1991)(PD)" });
    EXPECT_EQ(test.ListTexts(3), (Texts { "[x] " + cafe, "[x] Charlie (1992)" }));
    EXPECT_EQ(test.ListTexts(4), Texts { "[x] Delta (AGA)" });
    EXPECT_EQ(test.ListTexts(6), Texts { "[x] Foxtrot" });
    for (const int page : { 5, 7 })
        EXPECT_EQ(test.ListTexts(page), Texts {}) << page;
    EXPECT_EQ(test.label1.Text(), "YOU have 6 of 7 supportet games (if a game checked = you can play it) !");

    // Recorded under the disk keys; the incomplete sets not at all.
    const auto keys = [&](const std::string& section) {
        Texts found = test.form.state.collection->ListKeys(section);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(keys("D"), (Texts { "Delta (AGA)1", "Delta (AGA)2", "Delta (AGA)3", "Delta (AGA)4" }));
    EXPECT_EQ(keys("C"), (Texts { cafe, "Charlie (1992)1", "Charlie (1992)2", "Charlie (1992)3" }));
    EXPECT_EQ(keys("E"), Texts {});
    EXPECT_EQ(keys("F"), (Texts { "Foxtrot1", "Foxtrot2", "Foxtrot3", "Foxtrot4", "Foxtrot5" }));
    EXPECT_EQ(keys("G"), Texts { "Golf1" });
    EXPECT_EQ(test.form.state.game_db->ReadValue("D", "Delta (AGA)", "0").substr(8, 2), "50");

    // The window shows the name the scan recorded, "é" included, and finds its entry by it.
    EXPECT_EQ(platform::qt::ToQString(test.lists[3].Items().front().text), QString::fromUtf8("Café Racer (1993)"));
    EXPECT_EQ(test.form.state.game_db->ReadValue("C", test.lists[3].Items().front().text, "0").size(), 15u);
}
