/*
 * Tests the letter-page handlers on an in-memory TestForm. Selecting a game shows its screenshot
 * from the program folder's "pic/" folder or a fallback, ticks resist changes by hand, and
 * starting with no selection reports on the page's own status label. Each case builds a fresh
 * PageFixture, so the database, pictures and status labels always start the same.
 * ExpectOtherPagesUntouched then checks that a handler wrote only to the page index it was given.
 */
#include "window/LetterPageHandlers.h"
#include "tests/support/TestForm.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::TestForm;

namespace {

// Page indexes into the TestForm's lists, pictures and statuses: the "#" section is page 0 and "A"
// is page 1.
constexpr int PAGE_HASH = 0;
constexpr int PAGE_A = 1;

// The cases expect a 15-character entry to end in its five-character picture id ("00004" for
// Amber), Atlas's 41-character three-disk entry to end in "00006", and Azt's two-character entry
// to be taken whole.
const char* const DATABASE = "[#]\r\n"
                             "1943=AAAAAAAA0100001\r\n"
                             "[A]\r\n"
                             "Amber=111111110100004\r\n"
                             "Atlas=AAAAAAAA0003BBBBBBBB0003CCCCCCCC000300006\r\n"
                             "Azt=12\r\n";

// A program folder with the database above and the given screenshots, and a form
// whose every status label reads "Status: before".
struct PageFixture {
    // The files are added before OpenStores is called, which is the order every fixture in these
    // tests keeps. The status labels are set afterwards, so any write by a handler shows as a
    // change from "Status: before".
    explicit PageFixture(const std::vector<std::string>& pictures)
    {
        test.memory_files.AddFile(app + "zarvo.dat", DATABASE);
        for (const std::string& picture : pictures)
            test.memory_files.AddFile(app + "pic/" + picture, "a JPEG");
        test.OpenStores();
        for (auto& status : test.statuses)
            status.SetText("Status: before");
    }

    // Whether only `page`'s picture and status label changed.
    void ExpectOtherPagesUntouched(int page) const
    {
        // An untouched page has shown no picture, so Shown() is empty, and it keeps the fixture's
        // status text.
        for (int other = 0; other < static_cast<int>(window::LETTER_PAGE_COUNT); ++other) {
            if (other == page)
                continue;
            EXPECT_EQ(test.pictures[other].Shown(), "") << "page " << other;
            EXPECT_EQ(test.statuses[other].Text(), "Status: before") << "page " << other;
        }
    }

    TestForm test;
    // Declared after test but read only in the constructor body, which runs once both members are
    // built. Using it in test's initializer would read it before it is set.
    const std::string app = TestForm::MEMORY_APP_DIR;
};

} // namespace

TEST(LetterPageHandlersTest, SelectionShowsTheScreenshotOrTheDefaultPicture)
{
    struct Case {
        const char* name;
        int page;
        std::string game;
        std::vector<std::string> pictures;
        std::string expected; // a file in "pic/", or "default"
    };
    // The fallback order these cases pin down: the entry's id picture if that file exists, else
    // "default". Only a game with no entry in the page's section tries "0.jpg" first. "6.jpg" does
    // not match the id "00006", so leading zeros are kept.
    const Case cases[] = {
        { "picture id of the entry", PAGE_A, "Amber", { "00004.jpg", "0.jpg" }, "00004.jpg" },
        { "last five characters of a three-disk entry", PAGE_A, "Atlas", { "00006.jpg" }, "00006.jpg" },
        { "no file for the id", PAGE_A, "Atlas", { "0.jpg", "6.jpg" }, "default" },
        { "no entry, 0.jpg present", PAGE_A, "Unknown", { "0.jpg" }, "0.jpg" },
        { "no entry, 0.jpg absent", PAGE_A, "Unknown", {}, "default" },
        { "entry of five characters or fewer taken whole", PAGE_A, "Azt", { "12.jpg" }, "12.jpg" },
        { "looked up under the page's own section", PAGE_A, "1943", { "00001.jpg" }, "default" },
        { "the \"#\" page", PAGE_HASH, "1943", { "00001.jpg" }, "00001.jpg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture fixture(c.pictures);
        TestForm& test = fixture.test;
        // The game is added and selected before the click, because the handler works on the
        // selected row.
        test.lists[c.page].Add(c.game);
        test.lists[c.page].Select(0);

        window::ListClick(test.form, c.page);

        // Only the "default" marker is compared as it stands. A real file is expected under the
        // program folder, e.g. MEMORY_APP_DIR + "pic/00004.jpg".
        const std::string expected = c.expected == "default" ? c.expected : fixture.app + "pic/" + c.expected;
        EXPECT_EQ(test.pictures[c.page].Shown(), expected);
        // Every case, including those that fall back to "default", expects the page's status to be
        // reset to "Status :".
        EXPECT_EQ(test.statuses[c.page].Text(), "Status :");
        fixture.ExpectOtherPagesUntouched(c.page);
    }
}

TEST(LetterPageHandlersTest, UndecodableScreenshotPropagatesAndKeepsPictureAndStatus)
{
    PageFixture fixture({ "00004.jpg", "00006.jpg" });
    TestForm& test = fixture.test;
    auto& list = test.lists[PAGE_A];
    list.Add("Amber");
    list.Add("Atlas");
    list.Select(0);
    window::ListClick(test.form, PAGE_A);
    // This text is set after the first click, so the failed second click can be seen not to
    // rewrite it.
    test.statuses[PAGE_A].SetText("Status: kick13.rom not found !");
    // Only Atlas's screenshot is marked as one the picture cannot decode, so the first click
    // (Amber) succeeded and the second one throws.
    test.pictures[PAGE_A].undecodable = { fixture.app + "pic/00006.jpg" };

    list.Select(1);
    // The decode failure reaches the caller as std::runtime_error. The picture must still show
    // Amber's file and the status must keep its text.
    EXPECT_THROW(window::ListClick(test.form, PAGE_A), std::runtime_error);
    EXPECT_EQ(test.pictures[PAGE_A].Shown(), fixture.app + "pic/00004.jpg");
    EXPECT_EQ(test.statuses[PAGE_A].Text(), "Status: kick13.rom not found !");

    // Without a selection the picture keeps what it showed.
    list.Select(-1);
    // ShowScreenshot takes the section name, list and picture directly. With Select(-1) there is
    // no game to look up.
    window::ShowScreenshot(test.form, "A", list, test.pictures[PAGE_A]);
    EXPECT_EQ(test.pictures[PAGE_A].Shown(), fixture.app + "pic/00004.jpg");
}

TEST(LetterPageHandlersTest, TicksCannotBeChangedByHand)
{
    // Both starting states are tried, so a handler that simply sets or clears the tick cannot
    // pass.
    for (const bool ticked : { true, false }) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        PageFixture fixture({});
        TestForm& test = fixture.test;
        for (int page : { PAGE_HASH, PAGE_A }) {
            test.lists[page].Add("Game");
            test.lists[page].SetChecked(0, ticked);
            test.lists[page].Select(0);
        }
        // Two toggles in a row check that a tick already restored once is restored again rather
        // than flipped.
        for (int toggle = 0; toggle < 2; ++toggle) {
            // What the list itself does before it raises the event.
            test.lists[PAGE_A].SetChecked(0, !test.lists[PAGE_A].Checked(0));
            window::ListClickCheck(test.form, PAGE_A);
            EXPECT_EQ(test.lists[PAGE_A].Checked(0), ticked);
        }
        // Page "#" has its own ticked or unticked "Game" row, which must not change when page A's
        // handler runs.
        EXPECT_EQ(test.lists[PAGE_HASH].Checked(0), ticked);

        // With no selection the handler is still called. It must neither throw nor change row 0's
        // tick.
        test.lists[PAGE_A].Select(-1);
        window::ListClickCheck(test.form, PAGE_A);
        EXPECT_EQ(test.lists[PAGE_A].Checked(0), ticked);
    }
}

TEST(LetterPageHandlersTest, StartWithoutSelectionReportsOnItsOwnPage)
{
    // Both ways of starting a game share the (Form&, int page) signature, so one loop checks them
    // both.
    const struct {
        const char* name;
        void (*handler)(window::Form&, int);
    } starts[] = { { "start button", window::StartButtonClick }, { "double-click", window::ListDblClick } };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        PageFixture fixture({});
        start.handler(fixture.test.form, PAGE_A);
        EXPECT_EQ(fixture.test.statuses[PAGE_A].Text(), "Status: no game selectet !");
        fixture.ExpectOtherPagesUntouched(PAGE_A);
    }
}
