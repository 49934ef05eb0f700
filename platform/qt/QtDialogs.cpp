#include "platform/qt/QtDialogs.h"

#include "platform/qt/QtText.h"

#include <QApplication>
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
    const QString folder
        = QFileDialog::getExistingDirectory(m_owner, ToQString(instruction), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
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
