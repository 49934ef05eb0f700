#include "platform/qt/QtGauge.h"

#include <QProgressBar>

#include <algorithm>

namespace platform::qt {

QtGauge::QtGauge(QProgressBar* bar)
    : m_bar(bar)
{
    // The bar itself only draws; its range stays 0..100 so that a maximum of 0
    // shows 0 % rather than Qt's busy animation.
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(true);
    m_bar->setFormat(QStringLiteral("%p%"));
    Show();
}

void QtGauge::SetMaxValue(int max_value)
{
    m_max = std::max(0, max_value);
    m_progress = std::min(m_progress, m_max);
    Show();
}

void QtGauge::SetProgress(int progress)
{
    m_progress = std::clamp(progress, 0, m_max);
    Show();
}

void QtGauge::Show()
{
    const int percent = m_max == 0 ? 0 : static_cast<int>(static_cast<long long>(m_progress) * 100 / m_max);
    if (percent == m_shown_percent)
        return;
    m_shown_percent = percent;
    m_bar->setValue(percent);
    // The scan runs on the window's thread; without this the bar would only move
    // when the scan next lets events through.
    m_bar->repaint();
}

} // namespace platform::qt
