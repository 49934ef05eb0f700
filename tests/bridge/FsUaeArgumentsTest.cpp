/*
 * Checks how bridge::TranslateConfig turns the key=value text that bridge::UaeConfig::Parse reads
 * into fs-uae command-line arguments and notes, or refuses it with bridge::BadConfig. Every call
 * gets a bridge::HostFiles of three callbacks (a Kickstart probe, a disk check and a short-path
 * maker), so the tests decide what the host's files look like without touching them. Two tests go
 * end to end: launcher::BuildConfigTemplate fills the two memo lists,
 * launcher::WriteEmulatorConfig writes tmp.uae into a temporary folder, and the file read back is
 * translated. Arguments are compared as whole vectors, so their order is part of what is checked.
 */
#include "bridge/FsUaeArguments.h"

#include "launcher/ConfigTemplate.h"
#include "launcher/WriteEmulatorConfig.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/memory/MemoryControls.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;
using testing_support::ReadFile;
using testing_support::WriteFile;

// A Kickstart probe that accepts any path with an empty reason, so a named ROM is always passed
// on.
bridge::KickstartCheck Usable(const std::string&)
{
    return { true, "" };
}

// Every disk is a regular file, and no short path is ever needed.
bridge::Translation Translate(const std::string& text, const bridge::KickstartProbe& probe = Usable)
{
    // The short-path maker throws std::logic_error, not BadConfig, so a test going through this
    // helper stops loudly if translation ever asks for a short link.
    const bridge::HostFiles host { probe, [](const std::string&) { return bridge::DiskCheck {}; },
        [](const std::string&, const std::string&) -> std::string { throw std::logic_error("no short path needed"); } };
    // Parsing comes first and translation second; whichever step refuses the text, its exception
    // leaves this call.
    return bridge::TranslateConfig(bridge::UaeConfig::Parse(text), host);
}

// The file that the launcher writes for each configuration number, translated.
TEST(FsUaeArgumentsTest, EachConfigurationNumbersFileBecomesItsOptions)
{
    testing_support::TempFolder folder;
    platform::linux_desktop::PosixFileSystem files;
    std::vector<std::string> memo1;
    std::vector<std::string> memo2;
    // The two memo lists filled here go, with the folder, into every WriteEmulatorConfig call
    // below.
    launcher::BuildConfigTemplate(memo1, memo2);
    platform::memory::MemoryLabel status;
    // Three small files; the expected --kickstart_file points at them by their path in the folder,
    // and Usable never looks at their content.
    for (const char* kickstart : { "kick13.rom", "kick20.rom", "kick30.rom" })
        WriteFile(folder.Path() + kickstart, "rom");
    // Paths with spaces, parentheses, a non-ASCII letter and '=' must reach the arguments
    // unchanged; the disk check reports them as regular files, so they need not exist.
    const std::string disk1 = folder.Path() + "ziptmp/Game (Disk 1 of 2).adf";
    const std::string disk2 = "/home/jü/Spiele=alt/Game (Disk 2 of 2).adf";

    // Each case pairs a configuration number and the fullscreen flag with the values expected in
    // the translated arguments.
    struct Case {
        const char* number;
        bool fullscreen;
        const char* kickstart;
        Arguments model; // amiga_model and chipset
        const char* cpu;
        const char* chip_kib;
        const char* slow_kib;
        const char* port0;
        const char* port1;
        const char* width;
        const char* full;
        const char* collision;
    };
    const Arguments a500_ecs { "--amiga_model=A500", "--uae_chipset=ecs" };
    const Arguments a1200 { "--amiga_model=A1200" };
    // "02" appears windowed and fullscreen, and only --fullscreen differs; "05" has no chipset
    // option and 512 KiB each of chip and slow memory; "11" stays --fullscreen=0 with width 689
    // even when asked for fullscreen.
    const Case cases[] = {
        { "01", false, "kick13.rom", a500_ecs, "68020", "2048", "0", "none", "keyboard", "640", "0", "sprites" },
        { "02", false, "kick13.rom", a500_ecs, "68020", "2048", "0", "mouse", "keyboard", "640", "0", "sprites" },
        { "02", true, "kick13.rom", a500_ecs, "68020", "2048", "0", "mouse", "keyboard", "640", "1", "sprites" },
        { "03", false, "kick13.rom", a500_ecs, "68000", "2048", "0", "none", "keyboard", "640", "0", "sprites" },
        { "04", false, "kick13.rom", a500_ecs, "68020", "2048", "0", "mouse", "keyboard", "640", "0", "sprites" },
        { "05", false, "kick13.rom", { "--amiga_model=A500" }, "68000", "512", "512", "mouse", "keyboard", "640", "0",
            "sprites" },
        { "11", true, "kick13.rom", a500_ecs, "68000", "2048", "0", "mouse", "keyboard", "689", "0", "sprites" },
        { "20", false, "kick20.rom", a500_ecs, "68020", "2048", "0", "mouse", "keyboard", "640", "0", "sprites" },
        { "50", true, "kick30.rom", a1200, "68020", "2048", "0", "mouse", "keyboard", "640", "1", "sprites" },
        { "51", false, "kick30.rom", a500_ecs, "68020", "2048", "0", "mouse", "keyboard", "640", "0", "playfields" },
        { "52", false, "kick30.rom", a1200, "68020", "2048", "0", "mouse", "keyboard", "640", "0", "sprites" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.fullscreen ? " fullscreen" : " windowed"));
        // Two disks, two empty drives and the drive count "2"; each call rewrites tmp.uae, so each
        // case translates its own file, and a failed write ends the test.
        ASSERT_TRUE(launcher::WriteEmulatorConfig(
            files, { folder.Path(), memo1, memo2 }, c.number, { disk1, disk2, "", "" }, "2", c.fullscreen, status));
        // The model arguments come first, then the rest in a fixed order.
        Arguments expected = c.model;
        const Arguments rest {
            std::string("--cpu=") + c.cpu,
            std::string("--chip_memory=") + c.chip_kib,
            std::string("--slow_memory=") + c.slow_kib,
            "--fast_memory=0",
            "--kickstart_file=" + folder.Path() + c.kickstart,
            "--floppy_drive_0=" + disk1,
            "--floppy_drive_1=" + disk2,
            "--floppy_drive_count=2",
            "--floppy_drive_speed=0",
            std::string("--joystick_port_0=") + c.port0,
            std::string("--joystick_port_1=") + c.port1,
            std::string("--window_width=") + c.width,
            "--window_height=480",
            std::string("--fullscreen=") + c.full,
            "--ntsc_mode=0",
            std::string("--uae_collision_level=") + c.collision,
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(Translate(ReadFile(folder.Path() + "tmp.uae")).arguments, expected);
    }
}

// Output order does not follow the input; the value is split at the first '=', so "/c d=e.adf"
// stays whole; the third text adds a blank line, a line without '=', an empty key and repeated
// floppy0 and chipset keys, where the later value wins.
TEST(FsUaeArgumentsTest, KeysAreReadInAnyOrderWithEitherLineEndAndTheLastOfRepeatedKeysCounts)
{
    const Arguments expected { "--amiga_model=A1200", "--floppy_drive_0=/b.adf", "--floppy_drive_1=/c d=e.adf",
        "--floppy_drive_count=2" };
    for (const char* text : {
             "nr_floppies=2\nfloppy1=/c d=e.adf\nchipset=aga\nfloppy0=/b.adf\n",
             "nr_floppies=2\r\nfloppy1=/c d=e.adf\r\nchipset=aga\r\nfloppy0=/b.adf",
             "floppy0=/a.adf\r\nchipset=ecs\nfloppy0=/b.adf\r\n\r\nno line\n=x\nchipset=aga\nnr_floppies=2\n"
             "floppy1=/c d=e.adf\n",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Translate(text).arguments, expected);
    }
}

// Every key left out is named in a single note, sorted: win32.directx6 comes first in the text but
// last in the note.
TEST(FsUaeArgumentsTest, UnknownKeysAndKeysWithoutEquivalentAreLeftOutAndNamed)
{
    const auto translation
        = Translate("win32.directx6=true\nfloppy0=/a.adf\nfuture_key=1\ngfx_linemode=double\nnr_floppies=1\n");
    EXPECT_EQ(translation.arguments, (Arguments { "--floppy_drive_0=/a.adf", "--floppy_drive_count=1" }));
    EXPECT_EQ(translation.notes,
        (std::vector<std::string> { "No fs-uae equivalent, left out: future_key, gfx_linemode, win32.directx6" }));
}

// An empty key gives no option; the texts after it all lack a usable floppy0, including an empty
// floppy0 beside a filled floppy1 and bytes that are no configuration at all.
TEST(FsUaeArgumentsTest, MissingAndEmptyKeysGiveNoOptionsButTheFirstDriveIsRequired)
{
    EXPECT_EQ(Translate("floppy0=/a.adf\nfloppy1=\nkickstart_rom_file=\nchipset=\n").arguments,
        (Arguments { "--floppy_drive_0=/a.adf" }));
    for (const char* text : { "", "nr_floppies=1\n", "floppy0=\nfloppy1=/b.adf\n",
             "\x7f"
             "ELF\x01\x02" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Translate(text), bridge::BadConfig);
    }
}

// Each refusal must quote the whole setting as written; the trailing space after 68020 shows that
// values are not trimmed, and 0, -1 and 5 floppies are all out of range.
TEST(FsUaeArgumentsTest, ValuesOutsideTheTableAreRefusedNamingTheSetting)
{
    for (const char* setting :
        { "chipset=agа", "cpu_type=68040", "cpu_type=68020 ", "nr_floppies=5", "nr_floppies=0", "nr_floppies=-1",
            "chipmem_size=two", "fastmem_size=99999999999999", "gfx_fullscreen_amiga=maybe", "gfx_ntsc=1",
            "joyport0=joy7", "joyport1=kbd4", "collision_level=all", "floppy_speed=fast", "gfx_width=640px" }) {
        SCOPED_TRACE(setting);
        try {
            Translate("floppy0=/a.adf\n" + std::string(setting) + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const bridge::BadConfig& error) {
            EXPECT_NE(std::string(error.what()).find(setting), std::string::npos) << error.what();
        }
    }
}

// A control byte would cut the argument (NUL) or reach fs-uae's own files and
// logs; the message shows it escaped, so the box and the log stay readable.
TEST(FsUaeArgumentsTest, ValuesHoldingAControlByteAreRefusedShownEscaped)
{
    // Each case pairs a setting with how the message must show it: every control byte as \x and
    // two uppercase hex digits. The explicit length 15 keeps the NUL inside the first string.
    const struct {
        std::string setting;
        const char* shown;
    } cases[] = {
        { std::string("floppy0=/a\0.adf", 15), "floppy0=/a\\x00.adf" },
        { "floppy2=/c\x1b[1m.adf", "floppy2=/c\\x1B[1m.adf" },
        { "kickstart_rom_file=/k\r.rom", "kickstart_rom_file=/k\\x0D.rom" },
        { "joyport1=\tmouse", "joyport1=\\x09mouse" },
        { "gfx_width=640\x7f", "gfx_width=640\\x7F" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        try {
            Translate("floppy0=/a.adf\n" + c.setting + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const bridge::BadConfig& error) {
            // The whole message is fixed, not only the quoted setting.
            EXPECT_EQ(std::string(error.what()), std::string("The setting ") + c.shown + " holds a control character.");
        }
    }
    // Keys the bridge leaves out are never passed on, whatever they hold.
    EXPECT_EQ(Translate("floppy0=/a.adf\nwin32.logfile=\x1b\n").arguments, (Arguments { "--floppy_drive_0=/a.adf" }));
}

// With Usable the ROM comes before the floppy and no note is made; when the probe refuses, the
// option is dropped and one note joins the path, the probe's reason and the fallback ROM.
TEST(FsUaeArgumentsTest, OnlyAUsableKickstartIsPassedOtherwiseTheBuiltInRomRunsAndTheNoteSaysWhy)
{
    const std::string text = "floppy0=/a.adf\nkickstart_rom_file=/roms/kick 1.3=a.rom\n";
    EXPECT_EQ(
        Translate(text).arguments, (Arguments { "--kickstart_file=/roms/kick 1.3=a.rom", "--floppy_drive_0=/a.adf" }));
    EXPECT_TRUE(Translate(text).notes.empty());

    std::string probed;
    // The captured path proves that the probe receives the value exactly as written, with its
    // space and '='.
    const auto translation = Translate(text, [&](const std::string& path) {
        probed = path;
        return bridge::KickstartCheck { false, "not a Kickstart ROM image (12 bytes)" };
    });
    EXPECT_EQ(probed, "/roms/kick 1.3=a.rom");
    EXPECT_EQ(translation.arguments, (Arguments { "--floppy_drive_0=/a.adf" }));
    EXPECT_EQ(translation.notes,
        (std::vector<std::string> { "Kickstart /roms/kick 1.3=a.rom: not a Kickstart ROM image (12 bytes); fs-uae "
                                    "runs its built-in replacement ROM (AROS)" }));
}

// Only one port gets the keyboard: two kbd ports leave port 0 at none, and a kbd on port 0 is kept
// only when port 1 holds something else, here a mouse.
TEST(FsUaeArgumentsTest, TheKeyboardDrivesOneJoystickPortPreferablyPortOne)
{
    struct Case {
        const char* port0;
        const char* port1;
        const char* expected0;
        const char* expected1;
    };
    const Case cases[] = {
        { "kbd1", "kbd2", "none", "keyboard" },
        { "kbd3", "mouse", "keyboard", "mouse" },
        { "mouse", "kbd1", "mouse", "keyboard" },
        { "none", "none", "none", "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port0) + " " + c.port1);
        EXPECT_EQ(
            Translate(std::string("floppy0=/a.adf\njoyport0=") + c.port0 + "\njoyport1=" + c.port1 + "\n").arguments,
            (Arguments { "--floppy_drive_0=/a.adf", std::string("--joystick_port_0=") + c.expected0,
                std::string("--joystick_port_1=") + c.expected1 }));
    }
}

TEST(FsUaeArgumentsTest, ADiskThatIsMissingOrNoRegularFileIsRefused)
{
    // Without its disk the emulator shows its insert-disk screen and no word why.
    using Kind = bridge::DiskCheck::Kind;
    // /fifo.adf is reported as another kind with a reason, and any path starting with /gone (rfind
    // at 0) as missing; the empty short-path maker is never reached by these short paths.
    const bridge::HostFiles host { Usable,
        [](const std::string& path) {
            if (path == "/fifo.adf")
                return bridge::DiskCheck { Kind::Other, "is a FIFO, not a disk image file" };
            return bridge::DiskCheck { path.rfind("/gone", 0) == 0 ? Kind::Missing : Kind::Regular, "" };
        },
        {} };
    const struct {
        const char* config;
        const char* refusal;
    } cases[] = {
        { "floppy0=/gone.adf\n",
            "The disk /gone.adf for drive DF0 is not there: it was moved or deleted, or lies on a drive that is not "
            "mounted. \"Scan new !\" in the launcher finds your disks where they are now." },
        { "floppy0=/a.adf\nfloppy1=/b.adf\nfloppy3=/gone/d.adf\n",
            "The disk /gone/d.adf for drive DF3 is not there: it was moved or deleted, or lies on a drive that is not "
            "mounted. \"Scan new !\" in the launcher finds your disks where they are now." },
        { "floppy0=/a.adf\nfloppy3=/fifo.adf\n", "The disk /fifo.adf for drive DF3 is a FIFO, not a disk image file." },
    };
    // Messages are compared whole: a missing disk gets one fixed explanation, another kind gets
    // the probe's reason. DFn follows the key's number, and floppy3 is checked even with floppy2
    // absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        try {
            bridge::TranslateConfig(bridge::UaeConfig::Parse(c.config), host);
            ADD_FAILURE() << "accepted";
        } catch (const bridge::BadConfig& error) {
            EXPECT_STREQ(error.what(), c.refusal);
        }
    }
    // A drive whose key is empty names no disk, and is simply left out.
    EXPECT_EQ(
        bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=/a.adf\nfloppy1=\nfloppy2=/c.adf\n"), host).arguments,
        (Arguments { "--floppy_drive_0=/a.adf", "--floppy_drive_2=/c.adf" }));
}

TEST(FsUaeArgumentsTest, APathLongerThanFsUaeOpensIsHandedOverThroughItsShortPath)
{
    // fits is one slash and FS_UAE_MAX_PATH - 1 letters, exactly FS_UAE_MAX_PATH bytes; too_long
    // is one byte more. The message below gives 1000 and 999, so FS_UAE_MAX_PATH is 999.
    const std::string fits = "/" + std::string(bridge::FS_UAE_MAX_PATH - 1, 'a');
    const std::string too_long = "/" + std::string(bridge::FS_UAE_MAX_PATH, 'b');
    std::vector<std::string> made;
    // The maker records the name it is given and returns a path ending in the original length, so
    // "-1000" in the result proves that the long path was the one handed over.
    bridge::HostFiles host { Usable, [](const std::string&) { return bridge::DiskCheck {}; },
        [&](const std::string& path, const std::string& name) {
            made.push_back(name);
            return "/run/" + name + "-" + std::to_string(path.size());
        } };
    EXPECT_EQ(bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=" + fits + "\nfloppy1=" + too_long
                                          + "\nkickstart_rom_file=" + too_long + "\n"),
                  host)
                  .arguments,
        (Arguments {
            "--kickstart_file=/run/kickstart-1000", "--floppy_drive_0=" + fits, "--floppy_drive_1=/run/df1-1000" }));
    // Only the long paths get links, named "kickstart" for the ROM and "df1" for drive 1, made in
    // the order their arguments appear.
    EXPECT_EQ(made, (std::vector<std::string> { "kickstart", "df1" }));

    // Two ways for the link to fail: the maker throws, and its message becomes the reason; or it
    // returns a path that is still too long, which gets a fixed reason.
    const struct {
        const char* name;
        bridge::ShortPathMaker short_path;
        const char* why;
    } failures[] = {
        { "none made",
            [](const std::string&, const std::string&) -> std::string {
                throw std::runtime_error("XDG_RUNTIME_DIR is not set");
            },
            "XDG_RUNTIME_DIR is not set" },
        { "still too long", [&](const std::string&, const std::string&) { return too_long; },
            "the short link is too long itself" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // short_path is swapped on the same host, so the disk check stays the one that accepts
        // everything.
        host.short_path = failure.short_path;
        try {
            bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=" + too_long + "\n"), host);
            ADD_FAILURE() << "accepted";
        } catch (const bridge::BadConfig& error) {
            EXPECT_EQ(std::string(error.what()),
                "The disk " + too_long + " for drive DF0 has a path of 1000 bytes, longer than the 999 bytes fs-uae "
                    + "opens, and no short link to it can be made: " + failure.why + ".");
        }
    }
}

} // namespace

// A WHDLoad start boots from a folder and plays from a second one: every
// filesystem2 line becomes one hard drive, in order, and the quit key goes to
// fs-uae, which sends it when it is asked to close.
TEST(FsUaeArgumentsTest, HardDriveLinesBecomeHardDrivesInOrderAndNoFloppyIsThenNeeded)
{
    // The empty floppy0 is no error because hard drives are given. fastmem_size 8 becomes 8192, a
    // factor of 1024. Each line reads mode,DHn:label:path,priority; the path keeps its commas and
    // colons, so the priority is taken after the last comma. Only "ro" adds a read_only option.
    EXPECT_EQ(Translate("floppy0=\nnr_floppies=1\nfastmem_size=8\n"
                        "filesystem2=rw,DH0:ZarVOBoot:/app/whdload-boot,0\n"
                        "filesystem2=ro,DH1:WHDGame:/app/whdload/Game, with: odd,name,-128\n"
                        "whdload_quit_key=59\n")
                  .arguments,
        (Arguments { "--fast_memory=8192", "--floppy_drive_count=1", "--whdload_quit_key=59",
            "--hard_drive_0=/app/whdload-boot", "--hard_drive_0_label=ZarVOBoot", "--hard_drive_0_priority=0",
            "--hard_drive_1=/app/whdload/Game, with: odd,name", "--hard_drive_1_label=WHDGame",
            "--hard_drive_1_priority=-128", "--hard_drive_1_read_only=1" }));

    // Refused: a missing or empty label, a mode other than rw or ro, priority 200, no priority, a
    // control byte in the path, and the quit keys F10 and 5.
    for (const char* setting : { "filesystem2=rw,DH0:/app,0", "filesystem2=rx,DH0:A:/app,0",
             "filesystem2=rw,DH0:A:/app,200", "filesystem2=rw,DH0:A:/app", "filesystem2=rw,DH0::/app,0",
             "filesystem2=rw,DH0:A:\x1b,0", "whdload_quit_key=F10", "whdload_quit_key=5" }) {
        SCOPED_TRACE(setting);
        EXPECT_THROW(Translate("floppy0=/a.adf\n" + std::string(setting) + "\n"), bridge::BadConfig);
    }
    // Eleven drive lines (DH0 to DH10) are refused, even though they would make a first floppy
    // unnecessary.
    std::string eleven;
    for (int drive = 0; drive < 11; ++drive)
        eleven += "filesystem2=rw,DH" + std::to_string(drive) + ":V:/f,0\n";
    EXPECT_THROW(Translate(eleven), bridge::BadConfig);
}

// A game of six disks: four in the drives, all six in the swap list, in order.
TEST(FsUaeArgumentsTest, TheSwapListReachesFsUaeInOrderUnderTheRulesOfTheDrives)
{
    testing_support::TempFolder folder;
    platform::linux_desktop::PosixFileSystem files;
    std::vector<std::string> memo1;
    std::vector<std::string> memo2;
    launcher::BuildConfigTemplate(memo1, memo2);
    platform::memory::MemoryLabel status;
    WriteFile(folder.Path() + "kick13.rom", "rom");
    std::vector<std::string> disks;
    for (int disk = 1; disk <= 6; ++disk)
        disks.push_back("/games/Saga (Disk " + std::to_string(disk) + " of 6).adf");
    // Configuration "05", four disks in four drives, windowed, and all six disks given as the swap
    // list in the last argument.
    ASSERT_TRUE(launcher::WriteEmulatorConfig(files, { folder.Path(), memo1, memo2 }, "05",
        { disks[0], disks[1], disks[2], disks[3] }, "4", false, status, {}, disks));
    const std::string text = ReadFile(folder.Path() + "tmp.uae");
    Arguments swap_arguments;
    Arguments drive_arguments;
    // Arguments are sorted by prefix into swap-list and drive groups; all others are ignored here.
    for (const std::string& argument : Translate(text).arguments) {
        if (argument.starts_with("--floppy_image_"))
            swap_arguments.push_back(argument);
        if (argument.starts_with("--floppy_drive_"))
            drive_arguments.push_back(argument);
    }
    EXPECT_EQ(swap_arguments,
        (Arguments { "--floppy_image_0=" + disks[0], "--floppy_image_1=" + disks[1], "--floppy_image_2=" + disks[2],
            "--floppy_image_3=" + disks[3], "--floppy_image_4=" + disks[4], "--floppy_image_5=" + disks[5] }));
    EXPECT_EQ(drive_arguments,
        (Arguments { "--floppy_drive_0=" + disks[0], "--floppy_drive_1=" + disks[1], "--floppy_drive_2=" + disks[2],
            "--floppy_drive_3=" + disks[3], "--floppy_drive_count=4", "--floppy_drive_speed=0" }));

    // fs-uae's list ends at its first gap, so positions with gaps are numbered
    // anew, in order. A disk that is missing or no regular file is refused, as in
    // a drive; a long path gets its link.
    using Kind = bridge::DiskCheck::Kind;
    const std::string too_long = "/" + std::string(bridge::FS_UAE_MAX_PATH, 'b');
    std::vector<std::string> made;
    const bridge::HostFiles host { Usable,
        [](const std::string& path) {
            if (path == "/fifo.adf")
                return bridge::DiskCheck { Kind::Other, "is a FIFO, not a disk image file" };
            return bridge::DiskCheck { path == "/gone.adf" ? Kind::Missing : Kind::Regular, "" };
        },
        [&](const std::string&, const std::string& name) {
            made.push_back(name);
            return "/run/" + name;
        } };
    // Positions 0, 2, 10 and 19 become 0 to 3. The long path at position 2 now sits at 1, so its
    // link is named image1 after the new number.
    const auto translation
        = bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=/a.adf\ndiskimage0=/a.adf\ndiskimage2=" + too_long
                                      + "\ndiskimage10=/k.adf\ndiskimage19=/t.adf\n"),
            host);
    EXPECT_EQ(translation.arguments,
        (Arguments { "--floppy_drive_0=/a.adf", "--floppy_image_0=/a.adf", "--floppy_image_1=/run/image1",
            "--floppy_image_2=/k.adf", "--floppy_image_3=/t.adf" }));
    EXPECT_EQ(made, (std::vector<std::string> { "image1" }));
    EXPECT_TRUE(translation.notes.empty());
    try {
        bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=/a.adf\ndiskimage1=/gone.adf\n"), host);
        ADD_FAILURE() << "accepted";
    } catch (const bridge::BadConfig& error) {
        // Only the start of the message is fixed; it names the swap-list key as written,
        // diskimage1.
        EXPECT_EQ(
            std::string(error.what()).rfind("The disk /gone.adf of the swap list (diskimage1) is not there", 0), 0u)
            << error.what();
    }
    try {
        bridge::TranslateConfig(bridge::UaeConfig::Parse("floppy0=/a.adf\ndiskimage5=/fifo.adf\n"), host);
        ADD_FAILURE() << "accepted";
    } catch (const bridge::BadConfig& error) {
        // A disk of the wrong kind in the swap list gets the probe's reason, as in a drive, with
        // the key's number instead of a drive name.
        EXPECT_STREQ(
            error.what(), "The disk /fifo.adf of the swap list (diskimage5) is a FIFO, not a disk image file.");
    }
}
