/*
 * Searches Qt's top-level widgets for a visible QDialog with the chooser's object name, so hidden
 * and unrelated dialogs are passed over.
 */
#include "tests/harness/shown_file_dialog.h"

#include <QApplication>
#include <QDialog>

namespace harness {

QDialog* shown_file_dialog()
{
    // The dialog names itself so (platform/qt/file_chooser.h).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && d->objectName() == QStringLiteral("quorvellFileDialog"))
            return d;
    return nullptr;
}

} // namespace harness
