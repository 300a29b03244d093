// Which widget shows which window, both ways.
#pragma once

#include <pm/types.h>

#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <vector>

namespace pm::qt {

class WidgetRegistry {
public:
    void add(HWND hwnd, QWidget* widget);
    // Forgets the window and hands its widget (if it still lives) to the caller.
    QWidget* take(HWND hwnd);

    QWidget* widget(HWND hwnd) const;
    // The window of a widget or of the nearest ancestor that shows one, so that
    // the parts of a composite widget map to their control; 0 for other widgets.
    HWND hwnd_of(const QWidget* widget) const;
    std::vector<HWND> handles() const;

private:
    std::unordered_map<HWND, QPointer<QWidget>> m_widgets;
    std::unordered_map<const QWidget*, HWND> m_handles;
};

} // namespace pm::qt
