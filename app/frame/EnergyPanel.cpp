#include "app/frame/EnergyPanel.h"

#include "app/frame/MainFrame.h"
#include "res/Strings.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineSeries>
#include <QList>
#include <QLogValueAxis>
#include <QPainter>
#include <QPointF>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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
// At most this many labelled powers on the logarithmic axis: its base grows
// with the decades shown (10, 100, 1000, ...).
constexpr int kMaxLogLabels = 8;

const QString kEnergyTitle = res::QtString(res::IDS_ENERGY_AXIS);

} // namespace

CEnergyPanel::CEnergyPanel(CSession& session, QWidget* parent)
    : QDockWidget(res::QtString(res::IDS_ENERGY_PANEL), parent), m_session(session) {
    setObjectName(QStringLiteral("energyPanel"));
    setAllowedAreas(Qt::AllDockWidgetAreas);

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_kinetic = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_KINETIC), QColor(0, 110, 200));
    m_spring = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_SPRING), QColor(220, 120, 0));
    m_total = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_TOTAL), QColor(30, 30, 30));

    m_timeAxis = new QValueAxis(m_chart);
    m_timeAxis->setTitleText(res::QtString(res::IDS_ENERGY_TIME_AXIS));
    m_timeAxis->setLabelFormat(QStringLiteral("%.1f"));
    m_timeAxis->setRange(0.0, CEnergyHistory::kSpan);
    m_energyAxis = new QValueAxis(m_chart);
    m_energyAxis->setTitleText(kEnergyTitle);
    m_energyAxis->setLabelFormat(QStringLiteral("%.3g"));
    m_energyAxis->setRange(0.0, 1.0);
    m_logEnergyAxis = new QLogValueAxis(m_chart);
    m_logEnergyAxis->setTitleText(kEnergyTitle);
    m_logEnergyAxis->setLabelFormat(QStringLiteral("%.0e"));
    m_logEnergyAxis->setRange(1e-3, 1.0);
    m_logEnergyAxis->setVisible(false);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_energyAxis, Qt::AlignLeft);
    m_chart->addAxis(m_logEnergyAxis, Qt::AlignLeft);
    for (QLineSeries* series : {m_kinetic, m_spring, m_total}) {
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_energyAxis);
    }

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 4);
    m_logarithmic = new QCheckBox(res::QtString(res::IDS_ENERGY_LOGARITHMIC), content);
    m_logarithmic->setToolTip(res::QtString(res::IDS_ENERGY_LOGARITHMIC_TIP));
    connect(m_logarithmic, &QCheckBox::toggled, this, &CEnergyPanel::SetLogarithmic);
    layout->addWidget(m_logarithmic);
    auto* view = new QChartView(m_chart, content); // owns the chart
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    layout->addWidget(view, 1);
    setWidget(content);

    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &CEnergyPanel::Refresh);
}

void CEnergyPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    m_session.SetEnergyWanted(true);
    Refresh();
    m_timer.start();
}

void CEnergyPanel::hideEvent(QHideEvent* event) {
    m_timer.stop();
    m_session.SetEnergyWanted(false);
    QDockWidget::hideEvent(event);
}

void CEnergyPanel::Refresh() {
    if (m_session.EnergyHistory().CopyIfChanged(m_revision, m_samples)) {
        Replot();
    }
}

bool CEnergyPanel::IsLogarithmic() const {
    return m_logEnergyAxis->isVisible();
}

void CEnergyPanel::SetLogarithmic(bool logarithmic) {
    if (logarithmic == IsLogarithmic()) {
        return;
    }
    QAbstractAxis* from = logarithmic ? static_cast<QAbstractAxis*>(m_energyAxis) : m_logEnergyAxis;
    QAbstractAxis* to = logarithmic ? static_cast<QAbstractAxis*>(m_logEnergyAxis) : m_energyAxis;
    for (QLineSeries* series : {m_kinetic, m_spring, m_total}) {
        series->detachAxis(from);
        series->attachAxis(to);
    }
    from->setVisible(false);
    to->setVisible(true);
    m_logarithmic->setChecked(logarithmic);
    Replot();
}

void CEnergyPanel::Replot() {
    const bool logarithmic = IsLogarithmic();
    QList<QPointF> kinetic;
    QList<QPointF> spring;
    QList<QPointF> total;
    double largest = 0.0;
    double smallestPositive = std::numeric_limits<double>::infinity();
    const EnergySample* stop = nullptr; // the first non-finite sample; the curve ends before it
    for (const EnergySample& sample : m_samples) {
        if (!sample.IsFinite()) {
            stop = &sample;
            break;
        }
        const std::pair<QList<QPointF>*, double> values[] = {
            {&kinetic, sample.kinetic}, {&spring, sample.spring}, {&total, sample.total}};
        for (const auto& [points, value] : values) {
            if (logarithmic && !(value > 0.0)) {
                continue; // no place on a logarithmic axis
            }
            points->append({sample.time, value});
            largest = std::max(largest, value);
            if (value > 0.0) {
                smallestPositive = std::min(smallestPositive, value);
            }
        }
    }
    m_kinetic->replace(kinetic);
    m_spring->replace(spring);
    m_total->replace(total);

    // The last 60 s up to the newest sample; at first the 60 s from the curve's start.
    double start = m_samples.empty() ? 0.0 : m_samples.front().time;
    const double newest = m_samples.empty() ? 0.0 : m_samples.back().time;
    double end = std::max(newest, start + CEnergyHistory::kSpan);
    start = end - CEnergyHistory::kSpan;
    m_timeAxis->setRange(start, end);
    if (logarithmic) {
        if (!(largest > 0.0)) {
            smallestPositive = 1e-3;
            largest = 1.0;
        }
        const double low = std::pow(10.0, std::floor(std::log10(smallestPositive)));
        const double high = std::pow(10.0, std::ceil(std::log10(largest)));
        const double decades = std::max(1.0, std::log10(high / low));
        const double step = std::ceil(decades / kMaxLogLabels);
        m_logEnergyAxis->setBase(std::pow(10.0, step));
        m_logEnergyAxis->setRange(low, high > low ? high : low * 10.0);
    } else {
        m_energyAxis->setRange(0.0, largest > 0.0 ? largest * kHeadroom : 1.0);
    }

    m_chart->setTitle(stop == nullptr
                          ? QString()
                          : res::QtString(res::IDS_ENERGY_NOT_FINITE).arg(stop->time, 0, 'f', 2));
}

CEnergyPanel* AddEnergyPanel(CMainFrame& frame, CSession& session) {
    auto* panel = new CEnergyPanel(session, &frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, panel);
    panel->hide();
    session.SetEnergyWanted(false); // a hidden panel wants no sums
    QAction* toggle = panel->toggleViewAction();
    toggle->setShortcut(QKeySequence(Qt::Key_F9));
    toggle->setShortcutContext(Qt::WindowShortcut);
    frame.addAction(toggle); // F9 works wherever the focus is in the window
    return panel;
}
