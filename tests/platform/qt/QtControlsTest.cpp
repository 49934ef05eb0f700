/*
 * Tests three Qt adapters by driving each one and reading back the widget it wraps. Each test
 * first makes the shared test application. The label adapter turns carriage returns into line
 * breaks on screen, but Text still gives back the exact bytes it was given. The gauge keeps
 * progress between zero and the maximum, and the bar shows whole percents. The dialog test
 * inspects the modal box while it is open, then closes it.
 */
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtGauge.h"
#include "platform/qt/QtLabel.h"
#include "tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::TestApplication;

TEST(QtLabelTest, ShowsCarriageReturnsAsLineBreaksAndGivesBackItsBytes)
{
    TestApplication();
    QWidget parent;
    auto* widget = new QLabel(QStringLiteral("Status :"), &parent);
    widget->adjustSize();
    platform::qt::QtLabel label(widget, true);
    EXPECT_EQ(label.Text(), "Status :");
    // Taken after adjustSize, so the later width check can show that the adapter resized the label
    // for its longer text.
    const int design_width = widget->width();

    const std::string warning = "WinUAE is installed but ...\r... not supported VERSION !";
    label.SetText(warning);
    EXPECT_EQ(label.Text(), warning);
    // Only the widget's own text has each "\r" replaced by "\n". Text() above still returned the
    // "\r".
    EXPECT_EQ(widget->text(), QStringLiteral("WinUAE is installed but ...\n... not supported VERSION !"));
    EXPECT_FALSE(widget->wordWrap());

    // A lone byte beyond ASCII must come back from Text exactly as given, whatever the widget
    // shows for it.
    label.SetText("Status: kick13.rom not found ! \xe9");
    EXPECT_EQ(label.Text(), "Status: kick13.rom not found ! \xe9");
    EXPECT_GT(widget->width(), design_width) << "the label grows with its text";

    label.SetWarningBackground(true);
    EXPECT_TRUE(widget->autoFillBackground());
    EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(Qt::black));
    label.SetWarningBackground(false);
    EXPECT_FALSE(widget->autoFillBackground());
}

TEST(QtGaugeTest, ClampsAndPrintsWholePercents)
{
    struct Case {
        const char* name;
        int max_value;
        int progress;
        int expected_progress;
        int expected_percent;
    };
    // "rounded down": 2 of 3 is 66.7%, shown as 66. "past the end": 12 is clamped to 10, which is
    // 100%. "below zero": -1 is clamped to 0. "empty scan": with a maximum of 0, progress 5 is
    // clamped to 0 and the bar reads 0.
    const Case cases[] = {
        { "start", 100, 0, 0, 0 },
        { "rounded down", 3, 2, 2, 66 },
        { "past the end", 10, 12, 10, 100 },
        { "below zero", 10, -1, 0, 0 },
        { "empty scan", 0, 5, 0, 0 },
    };
    TestApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProgressBar bar;
        platform::qt::QtGauge gauge(&bar);
        gauge.SetMaxValue(c.max_value);
        gauge.SetProgress(c.progress);
        EXPECT_EQ(gauge.Progress(), c.expected_progress);
        EXPECT_EQ(bar.value(), c.expected_percent);
        EXPECT_EQ(bar.text(), QString::number(c.expected_percent) + QLatin1Char('%'));
    }
}

TEST(QtDialogsTest, HotKeyBoxHasExactlyAbortAndIgnore)
{
    TestApplication();
    QWidget owner;
    platform::qt::QtDialogs dialogs(&owner);
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A zero-delay timer only fires once an event loop runs, and here that is the modal box's own
    // loop. So the lambda finds the box as the active modal widget. Clicking Ignore ends that
    // loop, which lets ShowInformationAbortIgnore return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            buttons |= box->standardButton(button);
        box->button(QMessageBox::Ignore)->click();
    });
    dialogs.ShowInformationAbortIgnore("OHH\rbut\rwait\r.....");
    EXPECT_EQ(title, QStringLiteral("Information"));
    EXPECT_EQ(text, QStringLiteral("OHH\nbut\nwait\n....."));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::Abort | QMessageBox::Ignore);
}
