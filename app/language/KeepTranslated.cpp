/*
 * Spreads a language change through one process-wide signal, to which each function is connected
 * with its owner as the context object, so that Qt drops the connection when the owner is
 * destroyed.
 */
#include "app/language/KeepTranslated.h"

namespace {

// Sends the change to every registered function; a connection ends with its owner.
class CLanguageSignal : public QObject {
    Q_OBJECT
public:
    static CLanguageSignal& Instance() {
        static CLanguageSignal signal;
        return signal;
    }

signals:
    void Changed();
};

} // namespace

void KeepTranslated(QObject& owner, std::function<void()> apply) {
    // Runs before the move below, which leaves `apply` without a usable function.
    apply();
    OnLanguageChange(owner, std::move(apply));
}

void OnLanguageChange(QObject& owner, std::function<void()> apply) {
    QObject::connect(&CLanguageSignal::Instance(), &CLanguageSignal::Changed, &owner,
                     std::move(apply));
}

void AnnounceLanguageChange() {
    emit CLanguageSignal::Instance().Changed();
}

#include "KeepTranslated.moc"
