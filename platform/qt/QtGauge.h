#pragma once

#include "platform/Gauge.h"

class QProgressBar;

namespace platform::qt {

/// The progress bar, printing its percentage (whole percent, rounded down).
class QtGauge : public Gauge {
public:
    explicit QtGauge(QProgressBar* bar);

    int MaxValue() const override { return m_max; }
    void SetMaxValue(int max_value) override;
    int Progress() const override { return m_progress; }
    void SetProgress(int progress) override;

private:
    void Show();

    QProgressBar* m_bar;
    int m_max = 100;
    int m_progress = 0;
    int m_shown_percent = -1;
};

} // namespace platform::qt
