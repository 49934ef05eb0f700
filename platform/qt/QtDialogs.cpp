#include "platform/qt/QtDialogs.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace platform::qt {
namespace {

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const std::string& text,
    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, DisplayText(text), buttons, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtDialogs::ShowMessage(const std::string& text)
{
    ShowBox(m_owner, QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void QtDialogs::ShowError(const std::string& text)
{
    ShowBox(m_owner, QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void QtDialogs::ShowInformationAbortIgnore(const std::string& text)
{
    ShowBox(nullptr, QMessageBox::Information, QStringLiteral("Information"), text,
        QMessageBox::Abort | QMessageBox::Ignore);
}

std::optional<std::string> QtDialogs::ChooseFolder(const std::string& instruction)
{
    // At the top of the folder tree, with nothing chosen: never at the working
    // folder, which a hasty "Choose" would scan after the old collection has
    // been deleted.
    const QString top = QDir::rootPath();
    QFileDialog dialog(m_owner, ToQString(instruction), top);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // "Choose" on the untouched dialog answers with the folder it opened at:
    // nothing was chosen.
    const QString folder = QDir::cleanPath(dialog.selectedFiles().front());
    if (folder.isEmpty() || folder == top)
        return std::nullopt;
    return PathFromQString(folder);
}

void QtDialogs::SetBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace platform::qt
