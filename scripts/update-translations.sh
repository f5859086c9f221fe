#!/bin/sh
# Brings the translation files res/translations/gelvora_*.ts up to date with the
# window's texts in app/, render/ and res/: a new text comes in unfinished, a
# text no longer in the code goes. Then translate the unfinished entries (Qt
# Linguist, or by hand) and build: lrelease compiles the .ts files into the
# program. LUPDATE overrides the tool's path.
set -eu
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in res/translations/gelvora_*.ts; do
    "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h -source-language de -I . \
        app render res -ts "$ts"
done
