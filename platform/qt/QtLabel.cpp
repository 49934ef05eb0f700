/*
 * Keeps the text as the bytes given while the QLabel shows a converted copy, and turns a red
 * warning background on and off.
 */
#include "platform/qt/QtLabel.h"

#include "platform/qt/QtText.h"

#include <QLabel>

namespace platform::qt {

QtLabel::QtLabel(QLabel* label, bool sized_to_text)
    : m_label(label)
    , m_sized_to_text(sized_to_text)
    , m_text(FromQString(label->text()))
{
    m_label->setWordWrap(false);
    m_label->setTextFormat(Qt::PlainText);
}

void QtLabel::SetText(const std::string& text)
{
    m_text = text;
    m_label->setText(DisplayText(text));
    // A label sized to its text is resized after each change; with word wrap off, a longer text
    // makes it wider.
    if (m_sized_to_text)
        m_label->adjustSize();
}

void QtLabel::SetWarningBackground(bool warning)
{
    if (warning) {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::WindowText, Qt::black);
        m_label->setPalette(palette);
    } else {
        m_label->setPalette(QPalette());
    }
    // Without auto-fill the label paints no background of its own, so the red Window colour shows
    // only while warning.
    m_label->setAutoFillBackground(warning);
}

} // namespace platform::qt
