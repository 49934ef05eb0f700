#include "app/SingleInstance.h"
#include "app/Unit1.h"
#include "platform/linux/PinLocalTimeZone.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>

int main(int argc, char* argv[])
{
    platform::linux_desktop::PinLocalTimeZone();
    // The guards come first: a second copy says so and ends before it creates a
    // window or touches a file of the program folder. One guards the program
    // folder, whose files all its users share, one the user's desktop session.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    const app::SingleInstance folder_guard(
        error ? std::string() : app::SingleInstance::ProgramFolderLockPath(program.parent_path().string() + "/"),
        app::SingleInstance::PROGRAM_FOLDER_LOCK_MODE);
    const app::SingleInstance user_guard(app::SingleInstance::DefaultLockPath());
    if (folder_guard.AnotherCopyRuns() || user_guard.AnotherCopyRuns()) {
        QApplication application(argc, argv);
        QMessageBox refusal(
            QMessageBox::NoIcon, QString(), QStringLiteral("tick tock ... ZarVO allready started ;)"), QMessageBox::Ok);
        refusal.exec();
        return 0;
    }

    QApplication application(argc, argv);
    // The application's name, not its display name: Qt would append a display name
    // to every window caption on X11.
    QApplication::setApplicationName(QStringLiteral("ZarVo"));
    // The window's fixed layout is drawn for the classic Windows look (group box
    // captions on the frame line); Qt ships that style on every platform.
    QApplication::setStyle(QStringLiteral("Windows"));
    const std::string app_dir = platform::qt::PathFromQString(QCoreApplication::applicationDirPath()) + "/";
    app::TForm1 form1(app_dir);
    // The message boxes speak in the window's face too.
    QApplication::setFont(form1.font());
    form1.show();
    return application.exec();
}
