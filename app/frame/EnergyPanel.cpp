#include "app/frame/EnergyPanel.h"

#include "app/dialogs/IntegratorChoice.h"
#include "app/language/KeepTranslated.h"
#include "res/Strings.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QList>
#include <QLocale>
#include <QLogValueAxis>
#include <QMainWindow>
#include <QPainter>
#include <QPointF>
#include <QResizeEvent>
#include <QTimer>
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

// Headroom beyond the values, as a part of their span, so the curve does not touch the frame.
constexpr double kHeadroom = 0.05;
// At most this many labelled powers on the logarithmic axis: its base grows
// with the decades shown (10, 100, 1000, ...).
constexpr int kMaxLogLabels = 8;

void ShowInLegend(QChart& chart, QLineSeries* series, bool shown) {
    series->setVisible(shown);
    for (QLegendMarker* marker : chart.legend()->markers(series)) {
        marker->setVisible(shown);
    }
}

bool SameComparison(const std::optional<CSession::ComparisonInfo>& a,
                    const std::optional<CSession::ComparisonInfo>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Past the first test both are present or both are absent, so looking at a alone is enough
    // before reading either.
    return !a || (a->integratorA == b->integratorA && a->integratorB == b->integratorB);
}

} // namespace

CEnergyPanel::CEnergyPanel(CSession& session, QWidget* parent)
    : QDockWidget(res::QtString(res::IDS_ENERGY_PANEL), parent), m_session(session) {
    setObjectName(QStringLiteral("energyPanel"));
    setAllowedAreas(Qt::AllDockWidgetAreas);

    m_chart = new QChart;
    // Beside the plot: the panel stays low enough for the view above it.
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_kinetic = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_KINETIC), QColor(0, 110, 200));
    m_spring = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_SPRING), QColor(220, 120, 0));
    m_total = AddSeries(*m_chart, res::QtString(res::IDS_ENERGY_TOTAL), QColor(30, 30, 30));
    m_comparedTotal = AddSeries(*m_chart, QString(), QColor(200, 30, 120));
    // Under gravity the total holds the weight's potential too: its own curve.
    m_gravitational = AddSeries(*m_chart, tr("Lageenergie"), QColor(0, 150, 70));
    // "1e-6", "1e+0", "1e+3": the C locale's numbers, exponents without leading zeros.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent);
    m_chart->setLocale(numbers);
    m_chart->setLocalizeNumbers(true);

    const QString energyTitle = res::QtString(res::IDS_ENERGY_AXIS);
    m_timeAxis = new QValueAxis(m_chart);
    m_timeAxis->setTitleText(res::QtString(res::IDS_ENERGY_TIME_AXIS));
    m_timeAxis->setLabelFormat(QStringLiteral("%.1f"));
    m_timeAxis->setRange(0.0, CEnergyHistory::kSpan);
    m_energyAxis = new QValueAxis(m_chart);
    m_energyAxis->setTitleText(energyTitle);
    m_energyAxis->setLabelFormat(QStringLiteral("%.3g"));
    m_energyAxis->setRange(0.0, 1.0);
    m_logEnergyAxis = new QLogValueAxis(m_chart);
    m_logEnergyAxis->setTitleText(energyTitle);
    m_logEnergyAxis->setLabelFormat(QStringLiteral("%.0e"));
    m_logEnergyAxis->setRange(1e-3, 1.0);
    m_logEnergyAxis->setVisible(false);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_energyAxis, Qt::AlignLeft);
    m_chart->addAxis(m_logEnergyAxis, Qt::AlignLeft);
    for (QLineSeries* series : {m_kinetic, m_spring, m_total, m_comparedTotal, m_gravitational}) {
        series->attachAxis(m_timeAxis);
        series->attachAxis(m_energyAxis);
    }
    ShowInLegend(*m_chart, m_comparedTotal, false);
    ShowInLegend(*m_chart, m_gravitational, false);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 4);
    m_logarithmic = new QCheckBox(res::QtString(res::IDS_ENERGY_LOGARITHMIC), content);
    m_logarithmic->setToolTip(res::QtString(res::IDS_ENERGY_LOGARITHMIC_TIP));
    connect(m_logarithmic, &QCheckBox::toggled, this, &CEnergyPanel::SetLogarithmic);
    // The energy axis's title stands above the plot, across: written along
    // the axis it would need the panel taller than a third of the window.
    auto* row = new QHBoxLayout;
    auto* axisTitle = new QLabel(energyTitle, content);
    row->addWidget(axisTitle);
    row->addStretch(1);
    row->addWidget(m_logarithmic);
    layout->addLayout(row);
    m_energyAxis->setTitleVisible(false);
    m_logEnergyAxis->setTitleVisible(false);
    auto* view = new QChartView(m_chart, content); // owns the chart
    view->setRenderHint(QPainter::Antialiasing);
    // The time axis with its title and the margins take about 70 px of the view's height.
    view->setMinimumSize(480, 130);
    layout->addWidget(view, 1);
    setWidget(content);

    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &CEnergyPanel::Refresh);

    OnLanguageChange(*this, [this, axisTitle] {
        setWindowTitle(res::QtString(res::IDS_ENERGY_PANEL));
        m_kinetic->setName(res::QtString(res::IDS_ENERGY_KINETIC));
        m_spring->setName(res::QtString(res::IDS_ENERGY_SPRING));
        m_gravitational->setName(tr("Lageenergie"));
        const QString energy = res::QtString(res::IDS_ENERGY_AXIS);
        axisTitle->setText(energy);
        m_energyAxis->setTitleText(energy);
        m_logEnergyAxis->setTitleText(energy);
        m_timeAxis->setTitleText(res::QtString(res::IDS_ENERGY_TIME_AXIS));
        m_logarithmic->setText(res::QtString(res::IDS_ENERGY_LOGARITHMIC));
        m_logarithmic->setToolTip(res::QtString(res::IDS_ENERGY_LOGARITHMIC_TIP));
        ShowComparison(m_comparison); // the totals' names
        Replot();                     // the chart's title
    });
}

void CEnergyPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Shown the first time, the panel takes a third of the window's height at
    // most, leaving the view two thirds; afterwards it keeps what it was given.
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget()); !m_sized && frame != nullptr) {
        m_sized = true;
        if (frame->dockWidgetArea(this) == Qt::BottomDockWidgetArea ||
            frame->dockWidgetArea(this) == Qt::TopDockWidgetArea) {
            frame->resizeDocks({this}, {frame->height() / 3}, Qt::Vertical);
        }
    }
    m_session.SetEnergyWanted(true);
    Refresh();
    m_timer.start();
}

void CEnergyPanel::hideEvent(QHideEvent* event) {
    m_timer.stop();
    m_session.SetEnergyWanted(false);
    QDockWidget::hideEvent(event);
}

void CEnergyPanel::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    // Qt Charts lays the grid out for the old plot area until an axis range
    // changes: once the new size is laid out, the axes are set anew.
    QTimer::singleShot(0, this, [this] {
        // Setting the same range again would count as no change. The upper end therefore moves by
        // one part in 10^12, too little to see, before Replot works out the proper range.
        m_energyAxis->setRange(m_energyAxis->min(), m_energyAxis->max() * (1.0 + 1e-12));
        Replot();
    });
}

void CEnergyPanel::Refresh() {
    const std::optional<CSession::ComparisonInfo> comparison = m_session.Comparison();
    bool changed = !SameComparison(comparison, m_comparison);
    if (changed) {
        // Comes before Replot, which decides from the stored m_comparison which curves to fill.
        ShowComparison(comparison);
    }
    // The copy stands to the left of || so that it runs even when changed is already true; the
    // other way round, short-circuiting would leave old samples in place. The next statement keeps
    // the same order.
    changed = m_session.EnergyHistory().CopyIfChanged(m_revision, m_samples) || changed;
    changed =
        m_session.ComparedEnergyHistory().CopyIfChanged(m_comparedRevision, m_comparedSamples) ||
        changed;
    if (changed) {
        Replot();
    }
}

void CEnergyPanel::ShowComparison(const std::optional<CSession::ComparisonInfo>& comparison) {
    m_comparison = comparison;
    const bool pair = comparison.has_value();
    ShowInLegend(*m_chart, m_kinetic, !pair);
    ShowInLegend(*m_chart, m_spring, !pair);
    ShowInLegend(*m_chart, m_comparedTotal, pair);
    const QString total = res::QtString(res::IDS_ENERGY_TOTAL_OF);
    // The integrator's name goes into the legend only for a pair, where two totals have to be told
    // apart.
    m_total->setName(pair ? total.arg(IntegratorLabel(comparison->integratorA))
                          : res::QtString(res::IDS_ENERGY_TOTAL));
    m_comparedTotal->setName(pair ? total.arg(IntegratorLabel(comparison->integratorB))
                                  : QString());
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
    for (QLineSeries* series : {m_kinetic, m_spring, m_total, m_comparedTotal, m_gravitational}) {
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
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
    double smallestPositive = std::numeric_limits<double>::infinity();
    const auto add = [&](QList<QPointF>& points, double time, double value) {
        if (logarithmic && !(value > 0.0)) {
            return; // no place on a logarithmic axis
        }
        points.append({time, value});
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
        if (value > 0.0) {
            smallestPositive = std::min(smallestPositive, value);
        }
    };
    // A curve ends before its first non-finite sample, which it returns.
    const auto plot =
        [&](const std::vector<EnergySample>& samples,
            std::initializer_list<std::pair<QList<QPointF>*, double EnergySample::*>> curves)
        -> const EnergySample* {
        for (const EnergySample& sample : samples) {
            if (!sample.IsFinite()) {
                return &sample;
            }
            for (const auto& [points, value] : curves) {
                add(*points, sample.time, sample.*value);
            }
        }
        return nullptr;
    };
    QList<QPointF> kinetic;
    QList<QPointF> spring;
    QList<QPointF> total;
    QList<QPointF> comparedTotal;
    const EnergySample* stop = nullptr;
    const EnergySample* comparedStop = nullptr;
    if (m_comparison) {
        stop = plot(m_samples, {{&total, &EnergySample::total}});
        comparedStop = plot(m_comparedSamples, {{&comparedTotal, &EnergySample::total}});
    } else {
        stop = plot(m_samples, {{&kinetic, &EnergySample::kinetic},
                                {&spring, &EnergySample::spring},
                                {&total, &EnergySample::total}});
    }
    // What the total holds beyond the kinetic and stored energy: the weight's potential.
    QList<QPointF> gravitational;
    const bool weighed = !m_comparison && m_session.CurrentParameters().gravity != 0.0f;
    for (const EnergySample& sample : m_samples) {
        if (!weighed || !sample.IsFinite()) {
            break;
        }
        add(gravitational, sample.time, sample.total - sample.kinetic - sample.spring);
    }
    if (weighed != m_gravitational->isVisible()) {
        ShowInLegend(*m_chart, m_gravitational, weighed);
    }
    m_gravitational->replace(gravitational);
    m_kinetic->replace(kinetic);
    m_spring->replace(spring);
    m_total->replace(total);
    m_comparedTotal->replace(comparedTotal);

    // The last 60 s up to the newest sample; at first the 60 s from the curve's start.
    double start = m_samples.empty() ? 0.0 : m_samples.front().time;
    double newest = m_samples.empty() ? 0.0 : m_samples.back().time;
    if (m_comparison && !m_comparedSamples.empty()) {
        newest = std::max(newest, m_comparedSamples.back().time);
    }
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
        // From 0 (or below, under gravity) to the largest value, never
        // narrower than kMinimumSpan: rounding noise of a body at rest stays at 0.
        double low = std::min(0.0, std::isfinite(smallest) ? smallest : 0.0);
        double high = std::max(0.0, std::isfinite(largest) ? largest : 0.0);
        const double span = high - low;
        if (span < kMinimumSpan) {
            high = low + kMinimumSpan;
        } else {
            high += high > 0.0 ? kHeadroom * span : 0.0;
            low -= low < 0.0 ? kHeadroom * span : 0.0;
        }
        m_energyAxis->setRange(low, high);
        m_energyAxis->applyNiceNumbers();
    }

    QString title;
    const auto stoppedAt = [](const EnergySample& sample) {
        return res::QtString(res::IDS_ENERGY_NOT_FINITE).arg(sample.time, 0, 'f', 2);
    };
    if (m_comparison) {
        QStringList parts;
        if (stop != nullptr) {
            parts << IntegratorLabel(m_comparison->integratorA) + ": " + stoppedAt(*stop);
        }
        if (comparedStop != nullptr) {
            parts << IntegratorLabel(m_comparison->integratorB) + ": " + stoppedAt(*comparedStop);
        }
        title = parts.join(QStringLiteral("; "));
    } else if (stop != nullptr) {
        title = stoppedAt(*stop);
    }
    m_chart->setTitle(title);
}

CEnergyPanel* AddEnergyPanel(QMainWindow& frame, CSession& session) {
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
