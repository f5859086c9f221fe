#include "app/help/HelpWindow.h"

#include "app/language/KeepTranslated.h"
#include "res/ResourceInit.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Initial size, px: about 90 characters a line in the default font.
constexpr int kWidth = 720;
constexpr int kHeight = 640;

} // namespace

CHelpWindow::CHelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    res::InitResources();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Gelvora – Hilfe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true); // links within the page stay in the browser
    layout->addWidget(m_browser);
    resize(kWidth, kHeight);
    // An open help turns to the page of the new language.
    OnLanguageChange(*this, [this] {
        setWindowTitle(tr("Gelvora – Hilfe"));
        if (!m_browser->source().isEmpty()) {
            m_browser->setSource(PageOf(InstalledLanguage()));
        }
    });
}

QUrl CHelpWindow::PageOf(Language language) {
    return QUrl(QStringLiteral("qrc:/help/%1/index.html").arg(LanguageCode(language)));
}

void CHelpWindow::ShowPage(Language language) {
    if (m_browser->source() != PageOf(language)) {
        m_browser->setSource(PageOf(language));
    }
    show();
    raise();
    activateWindow();
}
