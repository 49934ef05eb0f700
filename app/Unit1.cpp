/*
 * Builds the program's one window and connects it to the window handlers. The window holds a tab
 * widget with one page per entry of window::LETTER_PAGES (a check list, a picture, a status label
 * and a start button each), plus a hidden last page that holds the default picture. Below it sit a
 * summary line, three group boxes and a progress bar. Each control the handlers use is wrapped in
 * a platform adapter that TForm1 owns, and BindForm copies raw pointers to these adapters and
 * services into m_form. Every user action, the first show and the hot key reach their handler
 * through Run, which counts running handlers, shows a std::exception in an error box and carries
 * out a close that closeEvent had to put off.
 */
#include "app/Unit1.h"

#include "platform/linux/LhasaReader.h"
#include "platform/linux/LibzipReader.h"
#include "platform/linux/PosixFileSystem.h"
#include "platform/linux/WineRegistryVersionSource.h"
#include "platform/linux/X11HotKey.h"
#include "platform/linux/X11WindowQuery.h"
#include "platform/linux/XdmsUnpacker.h"
#include "platform/qt/QtButton.h"
#include "platform/qt/QtCheckListBox.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtGauge.h"
#include "platform/qt/QtLabel.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtShell.h"
#include "window/LetterPageHandlers.h"
#include "window/ScanDriver.h"
#include "window/Shutdown.h"
#include "window/SideFeatures.h"
#include "window/StartupSequence.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <chrono>

namespace app {
namespace {

using platform::qt::PICTURE_HEIGHT;
using platform::qt::PICTURE_WIDTH;

constexpr const char* CAPTION = "ZarVO v0.32  -  by DRUSK  -  drusk@zarvo.example.org";
constexpr int CLIENT_WIDTH = 640;
constexpr int CLIENT_HEIGHT = 480;
constexpr int TAB_WIDTH = 23;
// The letter pages take tab indexes 0 to LETTER_PAGE_COUNT - 1, so this is the index of the
// working page the constructor appends after them.
constexpr int HIDDEN_PAGE = static_cast<int>(window::LETTER_PAGE_COUNT);

// Items of the movement combo box; the box is disabled and shows an edit text that is none of
// these.
const char* const COMBO_ITEMS[] = { "Mouse / Keyboard", "Mouse / Joystick", "Keyboard / Mouse", "Keyboard / Keyboard",
    "Keyboard / Joystick", "Joystick / Keyboard", "Joystick / Joystick", "Joystick / Mouse" };

// The window's 8-point face: Liberation Sans has the metrics of Arial, which is the
// nearest installed match for MS Sans Serif; 11 pixels is 8 points at 96 dpi.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans") });
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// Takes the font by value, so the caller's font stays as it was.
QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

/// The window's style with the tab label padding cut down, so that a caption fits
/// a 23-pixel tab.
class NarrowTabStyle : public QProxyStyle {
public:
    // Wraps a new instance of the style the application already uses, looked up by name (main sets
    // "Windows" before the window is built), so every metric except the one overridden below stays
    // that style's.
    NarrowTabStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the horizontal padding of a tab label changes, to 4 pixels; every other metric
        // comes from the wrapped style.
        if (metric == PM_TabBarTabHSpace)
            return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

/// Every tab 23 pixels wide, all in one row.
class LetterTabBar : public QTabBar {
public:
    explicit LetterTabBar(QWidget* parent)
        : QTabBar(parent)
    {
        // QWidget::setStyle does not take ownership of the style, so parenting it to the tab bar
        // deletes it with the bar.
        auto* style = new NarrowTabStyle;
        style->setParent(this);
        setStyle(style);
    }

protected:
    // Width fixed at TAB_WIDTH whatever the caption; the height is what the base class would
    // choose.
    QSize tabSizeHint(int index) const override { return { TAB_WIDTH, QTabBar::tabSizeHint(index).height() }; }
    // Equal to the size hint, so the bar never shrinks a tab below 23 pixels either.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

class LetterTabWidget : public QTabWidget {
public:
    explicit LetterTabWidget(QWidget* parent)
        : QTabWidget(parent)
    {
        // With no expanding, no eliding and no scroll buttons, the tabs stay one row of fixed
        // 23-pixel tabs with their captions in full.
        setTabBar(new LetterTabBar(this));
        tabBar()->setExpanding(false);
        tabBar()->setElideMode(Qt::ElideNone);
        setUsesScrollButtons(false);
    }
};

// Sets the object name and the absolute geometry, and returns the widget with its own type so the
// caller can go on configuring it.
template <typename Widget> Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* SizedLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Only the position is fixed here; adjustSize then sizes the label to its text in the font it
    // has at this point.
    label->move(left, top);
    label->adjustSize();
    return label;
}

/// The design's width was drawn for a narrower face than the one installed here:
/// an editable combo box is widened to the right, within its group box, as far
/// as its edit field needs to show the whole text.
void WidenToShowWholeText(QComboBox* combo)
{
    // The option is built as an editable combo with the box's own frame, so the edit-field
    // rectangle the style returns is the one it actually draws.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    option.frame = combo->hasFrame();
    const QRect field
        = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // A line edit keeps 2 pixels free on either side of its text.
    const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText()) + 2 * 2;
    // For example, text 150 pixels wide needs 154; with a 130-pixel field the box grows by 24
    // pixels, and the left edge stays put.
    if (needed > field.width())
        combo->resize(combo->width() + needed - field.width(), combo->height());
}

} // namespace

// The window font is set before any child exists, so every child inherits it, and Bold(font()) and
// adjustSize measure with it.
TForm1::TForm1(std::string app_dir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(CAPTION));
    setFont(WindowFont());
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    // Centres the window on its screen's available area; with no screen it keeps Qt's default
    // position.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    // Created without a parent; addTab below makes the tab widget its parent.
    auto* hidden_page = new QWidget;
    hidden_page->setObjectName(QStringLiteral("TabSheet4"));
    // The one default picture: each letter page's QtPicture gets this label (see
    // BuildLetterPages).
    auto* default_picture = Place(new QLabel(hidden_page), "Image000", 406, 1, PICTURE_WIDTH, PICTURE_HEIGHT);
    default_picture->setPixmap(platform::qt::MakeDefaultPicture(font()));

    BuildLetterPages(default_picture);
    // Found by the object name BuildLetterPages gives the tab widget, so that call must come
    // first.
    auto* tabs = findChild<QTabWidget*>(QStringLiteral("Tabelle"));
    // Appended after every letter page, so its index is HIDDEN_PAGE.
    tabs->addTab(hidden_page, QString());
    // The working page: neither its tab nor any way of switching pages reaches it.
    tabs->setTabVisible(HIDDEN_PAGE, false);
    tabs->setTabEnabled(HIDDEN_PAGE, false);
    tabs->setCurrentIndex(0);

    // One 13-pixel line between the tabs (which end at 329) and the group boxes (which start at
    // 352).
    auto* label1 = Place(new QLabel(this), "Label1", 0, 336, CLIENT_WIDTH, 13);
    label1->setAlignment(Qt::AlignCenter);
    label1->setFont(Bold(font()));
    label1->setAutoFillBackground(true);
    QPalette summary_colours = label1->palette();
    summary_colours.setColor(QPalette::Window, Qt::black);
    summary_colours.setColor(QPalette::WindowText, Qt::red);
    label1->setPalette(summary_colours);
    m_label1 = std::make_unique<platform::qt::QtLabel>(label1, false);

    BuildGroupBoxes();

    // The bottom 20 pixels of the client area, y 460 to 480.
    auto* gauge4 = Place(new QProgressBar(this), "Gauge4", 0, CLIENT_HEIGHT - 20, CLIENT_WIDTH, 20);
    gauge4->setAlignment(Qt::AlignCenter);
    m_gauge4 = std::make_unique<platform::qt::QtGauge>(gauge4);
    m_window = std::make_unique<platform::qt::QtMainWindow>(this);

    m_dialogs = std::make_unique<platform::qt::QtDialogs>(this);
    m_events = std::make_unique<platform::qt::QtEventPump>();
    m_shell = std::make_unique<platform::qt::QtShell>();
    m_files = std::make_unique<platform::linux_desktop::PosixFileSystem>();
    m_zip = std::make_unique<platform::linux_desktop::LibzipReader>();
    m_lha = std::make_unique<platform::linux_desktop::LhasaReader>();
    // May be null; BindForm then hands the handlers a null dms service.
    m_dms = platform::linux_desktop::XdmsUnpacker::IfInstalled();
    m_version = std::make_unique<platform::linux_desktop::WineRegistryVersionSource>();
    m_windows = std::make_unique<platform::linux_desktop::X11WindowQuery>();
    m_clock = std::make_unique<platform::qt::QtClock>();
    m_form.state.app_dir = std::move(app_dir);
    // Nanoseconds since the epoch, taken from the system clock.
    m_form.state.started_ns
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    // Must follow the creation of every adapter, since it copies their raw pointers; TForm1 keeps
    // ownership of them.
    BindForm();

    // The global hot key is set up only on the X11 platform plugin; otherwise m_hot_key stays
    // null. Its key press goes through Run like any other action.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_hot_key = std::make_unique<platform::linux_desktop::X11HotKey>(
            [this] { Run([this] { window::LMDGlobalHotKey1KeyDown(m_form); }); });
}

// The destructor body runs before any member is destroyed, so m_files still exists while the
// stores are released here; members go in reverse order of declaration, and m_files is declared
// after m_form.
TForm1::~TForm1()
{
    // The stores save through the file system adapter, which goes before m_form.
    m_form.state.game_db.reset();
    m_form.state.collection.reset();
}

void TForm1::BuildLetterPages(QLabel* default_picture)
{
    auto* tabs = Place(new LetterTabWidget(this), "Tabelle", 0, 0, CLIENT_WIDTH, 329);
    for (std::size_t index = 0; index < window::LETTER_PAGE_COUNT; ++index) {
        const window::LetterPageNames& names = window::LETTER_PAGES[index];
        // Captured by value in the signal lambdas; the inner lambda takes it by reference, which
        // holds because Run calls it before returning.
        const int page_number = static_cast<int>(index);
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(names.page));
        tabs->addTab(page, QString::fromLatin1(names.section));

        // m_pages[index] belongs to tab index index, the number the handlers receive as
        // page_number.
        LetterPage& letter_page = m_pages[index];
        letter_page.list = std::make_unique<platform::qt::QtCheckListBox>(page, QString::fromLatin1(names.list));
        letter_page.list->Widget()->setGeometry(1, 1, 400, 298);
        auto* picture = Place(new QLabel(page), names.picture, 406, 1, PICTURE_WIDTH, PICTURE_HEIGHT);
        letter_page.picture = std::make_unique<platform::qt::QtPicture>(picture, default_picture);
        letter_page.status = std::make_unique<platform::qt::QtLabel>(
            SizedLabel(page, names.status_label, QStringLiteral("Status :"), 406, 208), true);
        auto* start = Place(
            new QPushButton(QStringLiteral("Start Selectet Game now !"), page), names.start_button, 445, 248, 148, 25);
        letter_page.start = std::make_unique<platform::qt::QtButton>(start);

        // Each of the list's three events and the start button calls its window handler with this
        // page's number, always through Run.
        letter_page.list->OnSelectionChanged(
            [this, page_number] { Run([&] { window::ListClick(m_form, page_number); }); });
        letter_page.list->OnTickToggled(
            [this, page_number] { Run([&] { window::ListClickCheck(m_form, page_number); }); });
        letter_page.list->OnDoubleClicked(
            [this, page_number] { Run([&] { window::ListDblClick(m_form, page_number); }); });
        connect(start, &QPushButton::clicked, this,
            [this, page_number] { Run([&] { window::StartButtonClick(m_form, page_number); }); });
    }
}

// Three group boxes side by side below the summary line. Of their controls, only the two buttons,
// the full-screen radio button and the version label get adapters; windowed mode is checked at the
// start, the audio choice is disabled with neither option checked, and the movement box is
// disabled.
void TForm1::BuildGroupBoxes()
{
    auto* group1
        = Place(new QGroupBox(QStringLiteral("Scanning / File Handling"), this), "GroupBox1", 0, 352, 201, 105);
    auto* button1 = Place(new QPushButton(QStringLiteral("Scan new !"), group1), "Button1", 8, 24, 75, 25);
    auto* button2
        = Place(new QPushButton(QString::fromLatin1(window::HOME_PAGE_ADDRESS), group1), "Button2", 8, 64, 185, 25);
    button2->setFont(Bold(font()));
    m_button1 = std::make_unique<platform::qt::QtButton>(button1);
    m_button2 = std::make_unique<platform::qt::QtButton>(button2);
    connect(button1, &QPushButton::clicked, this, [this] { Run([this] { window::Button1Click(m_form); }); });
    connect(button2, &QPushButton::clicked, this, [this] { Run([this] { window::Button2Click(m_form); }); });

    auto* group2 = Place(new QGroupBox(QStringLiteral("Video / Audio"), this), "GroupBox2", 400, 352, 240, 105);
    auto* radio1 = Place(
        new QRadioButton(QStringLiteral("Start Game in Windowed Mode"), group2), "RadioButton1", 8, 16, 177, 17);
    auto* radio2 = Place(
        new QRadioButton(QStringLiteral("Start Game in FullScreen Mode"), group2), "RadioButton2", 8, 32, 177, 17);
    auto* radio3 = Place(new QRadioButton(QStringLiteral("Normal Audio"), group2), "RadioButton3", 8, 64, 113, 17);
    auto* radio4 = Place(new QRadioButton(QStringLiteral("Disable Audio"), group2), "RadioButton4", 8, 80, 113, 17);
    radio1->setChecked(true);
    radio3->setEnabled(false);
    radio4->setEnabled(false);
    m_radio_button2 = std::make_unique<platform::qt::QtOption>(radio2);

    auto* group3
        = Place(new QGroupBox(QStringLiteral("Movement / WinUAE Version"), this), "GroupBox3", 208, 352, 185, 105);
    auto* combo = Place(new QComboBox(group3), "ComboBox1", 8, 24, 145, 21);
    combo->setEditable(true);
    // NoInsert keeps typed text from being added as an item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : COMBO_ITEMS)
        combo->addItem(QString::fromLatin1(item));
    combo->setEditText(QStringLiteral("Automatic (Keys & Mouse)"));
    // Cursor at 0, so the edit field shows the start of the text rather than its end.
    combo->lineEdit()->setCursorPosition(0);
    combo->setEnabled(false);
    // Must come after setEditText, since the width is measured from the current text.
    WidenToShowWholeText(combo);
    auto* label6 = SizedLabel(group3, "Label6", QStringLiteral("WinUAE Version"), 8, 72);
    label6->setFont(Bold(font()));
    // Sized again because SizedLabel measured the text in the normal font, and bold text is wider.
    label6->adjustSize();
    m_label6 = std::make_unique<platform::qt::QtLabel>(label6, true);
}

// The handlers see the window only through the pointers in m_form.controls and m_form.services.
void TForm1::BindForm()
{
    for (std::size_t index = 0; index < window::LETTER_PAGE_COUNT; ++index) {
        LetterPage& page = m_pages[index];
        m_form.controls.pages[index] = { page.list.get(), page.picture.get(), page.status.get(), page.start.get() };
    }
    window::FormControls& controls = m_form.controls;
    controls.label1 = m_label1.get();
    controls.label6 = m_label6.get();
    controls.gauge4 = m_gauge4.get();
    controls.button1 = m_button1.get();
    controls.button2 = m_button2.get();
    controls.radio_button2 = m_radio_button2.get();
    controls.window = m_window.get();

    window::FormServices& services = m_form.services;
    services.dialogs = m_dialogs.get();
    services.events = m_events.get();
    services.shell = m_shell.get();
    services.files = m_files.get();
    services.zip = m_zip.get();
    services.lha = m_lha.get();
    services.dms = m_dms.get();
    services.version = m_version.get();
    services.windows = m_windows.get();
    services.clock = m_clock.get();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    window::FormState& state = m_form.state;
    // Shows after the first (after a restore, for instance) schedule nothing more; FormActivate
    // also guards itself with state.activated.
    if (state.activation_scheduled)
        return;
    state.activation_scheduled = true;
    // After the show has been handled, so that the window is on the screen while
    // the start-up sequence runs.
    QTimer::singleShot(0, this, [this] { Run([this] { window::FormActivate(m_form); }); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    window::FormState& state = m_form.state;
    // A handler is still running, for example a scan that pumps events through the event service.
    // The close is refused for now: stop_requested asks that handler to end, and Run closes the
    // window once the last handler has returned.
    if (state.running_handlers > 0) {
        state.stop_requested = true;
        state.close_pending = true;
        event->ignore();
        return;
    }
    // FormClose runs inside Run as well, so an error it raises goes to the error box and the
    // window still closes.
    Run([this] { window::FormClose(m_form); });
    event->accept();
}

void TForm1::Run(const std::function<void()>& handler)
{
    window::FormState& state = m_form.state;
    // Handlers can nest when one pumps events while another action arrives, so this is a count
    // rather than a flag.
    ++state.running_handlers;
    try {
        handler();
    } catch (const std::exception& error) {
        m_dialogs->ShowError(error.what());
    }
    --state.running_handlers;
    // Only the outermost return closes. For example: a scan runs (count 1), the user closes,
    // closeEvent refuses; the scan stops and returns, the count falls to 0, close() sends a new
    // closeEvent, which finds the count 0 and runs FormClose.
    if (state.running_handlers == 0 && state.close_pending) {
        // Cleared before close(): the FormClose that close() leads to runs through Run too, and a
        // pending flag still set would make that Run call close() again.
        state.close_pending = false;
        close();
    }
}

} // namespace app
