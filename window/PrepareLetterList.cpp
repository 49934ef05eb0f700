#include "window/PrepareLetterList.h"

#include "data/CollectionKey.h"
#include "data/GameEntry.h"
#include "data/SectionLetter.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace window {

std::string SummaryLine(int listed_games, const std::string& supported_games)
{
    return "YOU have " + std::to_string(listed_games) + " of " + supported_games
        + " supportet games (if a game checked = you can play it) !";
}

std::vector<std::string> PrepareLetterList(Form& form, platform::CheckListBox& list, const std::string& section_letter)
{
    const data::IniStore& game_db = *form.state.game_db;
    const data::EntryLookup entry_of
        = [&](const std::string& name) { return game_db.ReadValue(section_letter, name, "0"); };
    std::vector<std::string> problems;
    for (int index = list.Count() - 1; index >= 0; --index) {
        const data::KeyGame lookup = data::ResolveCollectionKey(list.Text(index), entry_of);
        const int disks = data::DiskCount(lookup.entry);
        // A disk key of a multi-disk game before its last disk gives way to it.
        const bool removed = disks >= 2 && lookup.disk != 0 && lookup.disk < disks;
        if (disks > 0) {
            // One bad line must not stop the preparation: the game stays
            // unticked, and the lists, the summary and every other game go on.
            const std::string number = data::ConfigNumber(lookup.entry);
            try {
                if (data::ParseDecimal(number) > 0)
                    list.SetChecked(index, true);
            } catch (const std::invalid_argument&) {
                if (!removed)
                    problems.push_back("The game database \"" + game_db.Path() + "\" gives the game \"" + lookup.name
                        + "\" the configuration number \"" + number
                        + "\", which is not a number: the game stays unticked and cannot be started.");
            }
        }
        if (removed)
            list.Delete(index);
        else if (disks >= 2 && lookup.disk == disks)
            list.SetText(index, lookup.name);
    }
    std::reverse(problems.begin(), problems.end()); // in the list's order

    int listed = 0;
    for (const LetterPageControls& page : form.controls.pages)
        listed += page.list->Count();
    const std::string supported = game_db.ReadValue("ROMS", "ROMS", "");
    form.controls.label1->SetText(SummaryLine(listed, supported));
    return problems;
}

void FillLetterLists(Form& form)
{
    for (std::size_t page = 0; page < LETTER_PAGE_COUNT; ++page) {
        platform::CheckListBox& list = *form.controls.pages[page].list;
        list.Clear();
        // The collection's sections are read as "#", "a" .. "z"; the lookup ignores case.
        const std::string section(1, text::LowerAscii(data::GAME_SECTIONS[page]));
        std::vector<std::string> keys = form.state.collection->ListKeys(section);
        // The file holds the keys in the order the scan found them. Sorted first
        // (stably, so equal texts keep the order Add gives them), each key goes
        // last, and the list never shifts its items to make room.
        std::stable_sort(keys.begin(), keys.end(), text::LessIgnoreCase);
        for (const std::string& key : keys)
            list.Add(key);
    }
}

void PrepareAllLetterLists(Form& form)
{
    std::string problems;
    for (const char* section : PREPARE_ORDER) {
        for (const std::string& problem :
            PrepareLetterList(form, *form.controls.pages[data::SectionIndex(section)].list, section))
            problems += (problems.empty() ? "" : "\r") + problem;
    }
    if (!problems.empty())
        form.services.dialogs->ShowError(problems);
}

} // namespace window
