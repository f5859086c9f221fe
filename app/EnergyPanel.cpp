/*
 * Shows the energy curves of a CEnergyHistory in a dock window. While the panel is visible a timer
 * calls Refresh, which fetches a copy of the samples only when the history has changed, then
 * rebuilds the three series, both axis ranges and the title from it. AddEnergyPanel puts the panel
 * into the main window, hidden at first and switched by F9. The history cannot be copied and is
 * held by reference, so it must outlive the panel.
 */
#include "app/EnergyPanel.h"

#include "app/MainFrame.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QKeySequence>
#include <QLineSeries>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QValueAxis>
#include <algorithm>

namespace {

// The chart owns the series. The axes do not exist yet at this point, so the constructor attaches
// them afterwards.
QLineSeries* AddSeries(QChart& chart, const QString& name, const QColor& color) {
    auto* series = new QLineSeries(&chart);
    series->setName(name);
    QPen pen(color);
    pen.setWidthF(2.0);
    series->setPen(pen);
    chart.addSeries(series);
    return series;
}

// Headroom above the largest value, so the curve does not touch the frame.
constexpr double kHeadroom = 1.05;

} // namespace

CEnergyPanel::CEnergyPanel(const CEnergyHistory& history, QWidget* parent)
    : QDockWidget(QStringLiteral("Energie"), parent), m_history(history) {
    // QMainWindow identifies dock windows by object name when it saves or restores a layout, so
    // the name should stay the same.
    setObjectName(QStringLiteral("energyPanel"));
    setAllowedAreas(Qt::AllDockWidgetAreas);

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_kinetic = AddSeries(*m_chart, QStringLiteral("Kinetische Energie"), QColor(0, 110, 200));
    m_spring = AddSeries(*m_chart, QStringLiteral("Federenergie"), QColor(220, 120, 0));
    m_total = AddSeries(*m_chart, QStringLiteral("Gesamtenergie"), QColor(30, 30, 30));

    m_timeAxis = new QValueAxis(m_chart);
    m_timeAxis->setTitleText(QStringLiteral("Simulierte Zeit (s)"));
    m_timeAxis->setLabelFormat(QStringLiteral("%.1f"));
    // This range and the one of the energy axis give an empty chart a sensible frame until the
    // first samples arrive.
    m_timeAxis->setRange(0.0, CEnergyHistory::kSpan);
    m_energyAxis = new QValueAxis(m_chart);
    m_energyAxis->setTitleText(QStringLiteral("Energie (Modelleinheiten)"));
    m_energyAxis->setLabelFormat(QStringLiteral("%.3g"));
    m_energyAxis->setRange(0.0, 1.0);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_energyAxis, Qt::AlignLeft);
    // A series can be attached only to axes the chart already has, hence after both addAxis calls.
    for (QLineSeries* series : {m_kinetic, m_spring, m_total}) {
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_energyAxis);
    }

    auto* view = new QChartView(m_chart, this); // owns the chart
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);
    setWidget(view);

    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &CEnergyPanel::Refresh);
}

void CEnergyPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Brings the curves up to date at once instead of after the first timer interval, since the
    // history may have grown while the panel was hidden.
    Refresh();
    m_timer.start();
}

void CEnergyPanel::hideEvent(QHideEvent* event) {
    // A hidden panel copies nothing and so never holds up the worker at the history's mutex.
    // m_revision keeps its value, and the next showEvent catches up with one copy.
    m_timer.stop();
    QDockWidget::hideEvent(event);
}

void CEnergyPanel::Refresh() {
    if (!m_history.CopyIfChanged(m_revision, m_samples)) {
        return;
    }
    QList<QPointF> kinetic;
    QList<QPointF> spring;
    QList<QPointF> total;
    double largest = 0.0;
    const EnergySample* stop = nullptr; // the first non-finite sample; the curve ends before it
    for (const EnergySample& sample : m_samples) {
        if (!sample.IsFinite()) {
            // Points into m_samples and is good until the next copy; it is used only for the title
            // below.
            stop = &sample;
            break;
        }
        kinetic.append({sample.time, sample.kinetic});
        spring.append({sample.time, sample.spring});
        total.append({sample.time, sample.total});
        largest = std::max({largest, sample.kinetic, sample.spring, sample.total});
    }
    // Replacing all points at once makes the chart update once per series rather than once per
    // point.
    m_kinetic->replace(kinetic);
    m_spring->replace(spring);
    m_total->replace(total);

    // The last 60 s up to the newest sample; at first the 60 s from the curve's start.
    double start = m_samples.empty() ? 0.0 : m_samples.front().time;
    const double newest = m_samples.empty() ? 0.0 : m_samples.back().time;
    // With samples from 0 to 12 s the axis shows 0 to 60. With samples from 10 to 71 s, end is 71
    // and start moves to 11, so the width is always kSpan.
    double end = std::max(newest, start + CEnergyHistory::kSpan);
    start = end - CEnergyHistory::kSpan;
    m_timeAxis->setRange(start, end);
    // A body at rest has only zeros, and the axis then keeps a height of 1 instead of collapsing.
    // A largest value of 200 gives a top of 210.
    m_energyAxis->setRange(0.0, largest > 0.0 ? largest * kHeadroom : 1.0);

    m_chart->setTitle(stop == nullptr ? QString()
                                      : QStringLiteral("Nicht mehr endlich bei t = %1 s: "
                                                       "die Simulation ist instabil geworden")
                                            .arg(stop->time, 0, 'f', 2));
}

CEnergyPanel* AddEnergyPanel(CMainFrame& frame, const CEnergyHistory& history) {
    auto* panel = new CEnergyPanel(history, &frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, panel);
    // Hidden after docking, so it has its place at the bottom when F9 first shows it.
    panel->hide();
    QAction* toggle = panel->toggleViewAction();
    toggle->setShortcut(QKeySequence(Qt::Key_F9));
    toggle->setShortcutContext(Qt::WindowShortcut);
    frame.addAction(toggle); // F9 works wherever the focus is in the window
    return panel;
}
