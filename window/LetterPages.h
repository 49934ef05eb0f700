/*
 * Ties each game section to its letter page. Each row of LETTER_PAGES holds the section letter and
 * the design names of the page, list, picture, status label and start button. Row n belongs to
 * section n of data::GAME_SECTIONS, which the static_assert checks at compile time, so code can go
 * from a section letter to a row index and back. PREPARE_ORDER holds the same 27 letters in the
 * order in which the lists are prepared.
 */
#pragma once

#include "data/SectionLetter.h"

#include <array>
#include <cstddef>

namespace window {

/// One page per game section, in the sections' order.
inline constexpr std::size_t LETTER_PAGE_COUNT = data::GAME_SECTIONS.size();

/// The design names of one letter page and its controls, and its section letter
/// (also the tab caption): the one table from which the 27 pages are built.
struct LetterPageNames {
    const char* section; ///< "#" or "A" .. "Z"
    // These are names from the window design. Nothing in the table derives them from the letter,
    // so each one is checked only against the row it sits in.
    const char* page;
    const char* list;
    const char* picture;
    const char* status_label;
    const char* start_button;
};

// The design names follow no single pattern. "A" uses taba, boxa and Image3, while "D" uses
// Image2. The tab names change from tabX to TabSheetN at "E", and "I" to "K" take TabSheet1 to
// TabSheet3. Only the list names follow the letter.
inline constexpr std::array<LetterPageNames, LETTER_PAGE_COUNT> LETTER_PAGES = { {
    { "#", "tab0", "box0", "Image1", "Label7", "Button3" },
    { "A", "taba", "boxa", "Image3", "Label8", "Button4" },
    { "B", "tabb", "boxb", "Image4", "Label9", "Button5" },
    { "C", "tabc", "boxc", "Image5", "Label10", "Button6" },
    { "D", "tabd", "boxd", "Image2", "Label11", "Button7" },
    { "E", "TabSheet9", "boxe", "Image6", "Label12", "Button8" },
    { "F", "TabSheet10", "boxf", "Image7", "Label13", "Button9" },
    { "G", "TabSheet11", "boxg", "Image8", "Label14", "Button10" },
    { "H", "TabSheet12", "boxh", "Image9", "Label15", "Button11" },
    { "I", "TabSheet1", "boxi", "Image10", "Label16", "Button12" },
    { "J", "TabSheet2", "boxj", "Image11", "Label17", "Button13" },
    { "K", "TabSheet3", "boxk", "Image12", "Label18", "Button14" },
    { "L", "TabSheet13", "boxl", "Image13", "Label19", "Button15" },
    { "M", "TabSheet14", "boxm", "Image14", "Label20", "Button16" },
    { "N", "TabSheet15", "boxn", "Image15", "Label21", "Button17" },
    { "O", "TabSheet16", "boxo", "Image16", "Label22", "Button18" },
    { "P", "TabSheet17", "boxp", "Image17", "Label23", "Button19" },
    { "Q", "TabSheet18", "boxq", "Image18", "Label24", "Button20" },
    { "R", "TabSheet19", "boxr", "Image19", "Label25", "Button21" },
    { "S", "TabSheet20", "boxs", "Image20", "Label26", "Button22" },
    { "T", "TabSheet21", "boxt", "Image21", "Label27", "Button23" },
    { "U", "TabSheet22", "boxu", "Image22", "Label28", "Button24" },
    { "V", "TabSheet23", "boxv", "Image23", "Label29", "Button25" },
    { "W", "TabSheet24", "boxw", "Image24", "Label30", "Button26" },
    { "X", "TabSheet25", "boxx", "Image25", "Label31", "Button27" },
    { "Y", "TabSheet26", "boxy", "Image26", "Label32", "Button28" },
    { "Z", "TabSheet27", "boxz", "Image27", "Label33", "Button29" },
} };

/// The order in which the 27 lists are prepared, as section letters.
inline constexpr std::array<const char*, LETTER_PAGE_COUNT> PREPARE_ORDER = { "#", "G", "N", "U", "A", "H", "O", "V",
    "B", "I", "P", "W", "C", "J", "Q", "X", "D", "K", "R", "Y", "E", "L", "S", "Z", "F", "M", "T" };

// Runs at compile time, so a reordered or misspelled row stops the build instead of showing the
// wrong section on a page.
constexpr bool PagesFollowTheSections()
{
    for (std::size_t page = 0; page < LETTER_PAGE_COUNT; ++page) {
        // Compares the row's letter text with the one-character slice of GAME_SECTIONS at the same
        // position, for example row 1 "A" against position 1.
        if (LETTER_PAGES[page].section != data::GAME_SECTIONS.substr(page, 1))
            return false;
    }
    return true;
}
static_assert(PagesFollowTheSections(), "page n shows the game section n, so that data::SectionIndex finds its page");

} // namespace window
