#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The one path by which texts already on screen follow a change of the
// installed language: InstallLanguage tells every function registered here,
// and each looks its texts up anew. A function is dropped with its owner.

// A text looked up in the installed language each time it is called.
using TextSource = std::function<QString()>;

// Runs `apply` now and again after every change of the language, while `owner` lives.
void KeepTranslated(QObject& owner, std::function<void()> apply);
// Runs `apply` after every change of the language (not now), while `owner` lives.
void OnLanguageChange(QObject& owner, std::function<void()> apply);

// Tells every registered function that the language has changed (InstallLanguage does).
void AnnounceLanguageChange();
