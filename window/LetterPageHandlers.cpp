/*
 * Handles the clicks on the 27 letter pages. Each handler takes a page index and uses it to find
 * that page's list, picture and status controls in form.controls.pages and its section letter in
 * LETTER_PAGES, then hands them to shared code. A click shows the screenshot, and a double click
 * or the start button starts the game through LaunchSelectedGame.
 */
#include "window/LetterPageHandlers.h"

#include "data/GameEntry.h"
#include "window/LaunchDriver.h"
#include "window/RequireOpenStores.h"

namespace window {
namespace {

const LetterPageControls& Page(const Form& form, int page)
{
    // at() throws std::out_of_range for an index past the end of pages, so a bad page index never
    // reads another page's controls.
    return form.controls.pages.at(static_cast<std::size_t>(page));
}

std::string Section(int page)
{
    return LETTER_PAGES.at(static_cast<std::size_t>(page)).section;
}

} // namespace

void ShowScreenshot(
    Form& form, const std::string& section_letter, platform::CheckListBox& list, platform::Picture& picture)
{
    const int selected = list.SelectedIndex();
    // A negative index means no item is selected, so the picture is left unchanged.
    if (selected < 0)
        return;
    // Throws before game_db is dereferenced when a store failed to open at start-up.
    RequireOpenStores(form);
    // The item text is the key in the letter's section, and "0" is read when the key is absent.
    const std::string entry = form.state.game_db->ReadValue(section_letter, list.Text(selected), "0");
    // For example, app_dir "C:/g/" joins the picture folder, "/", the id and ".jpg".
    const std::string path = form.state.app_dir + data::PICTURE_FOLDER + "/" + data::PictureId(entry) + ".jpg";
    if (form.services.files->IsFile(path))
        picture.LoadJpeg(path);
    else
        picture.ShowDefault();
}

void ListClick(Form& form, int page)
{
    const LetterPageControls& controls = Page(form, page);
    ShowScreenshot(form, Section(page), *controls.list, *controls.picture);
    controls.status->SetText("Status :");
}

void ListClickCheck(Form& form, int page)
{
    platform::CheckListBox& list = *Page(form, page).list;
    const int toggled = list.SelectedIndex();
    // Inverts the tick of the selected item.
    if (toggled >= 0)
        list.SetChecked(toggled, !list.Checked(toggled));
}

void ListDblClick(Form& form, int page)
{
    const LetterPageControls& controls = Page(form, page);
    LaunchSelectedGame(form, Section(page), *controls.list, *controls.status);
}

void StartButtonClick(Form& form, int page)
{
    const LetterPageControls& controls = Page(form, page);
    LaunchSelectedGame(form, Section(page), *controls.list, *controls.status);
}

} // namespace window
