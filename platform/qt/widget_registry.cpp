// The two maps between windows and widgets.
#include "widget_registry.h"

namespace pm::qt {

void WidgetRegistry::add(HWND hwnd, QWidget* widget)
{
    m_widgets[hwnd] = widget;
    m_handles[widget] = hwnd;
}

QWidget* WidgetRegistry::take(HWND hwnd)
{
    auto it = m_widgets.find(hwnd);
    if (it == m_widgets.end())
        return nullptr;
    QWidget* widget = it->second.data();
    m_widgets.erase(it);
    std::erase_if(m_handles, [hwnd](const auto& entry) { return entry.second == hwnd; });
    return widget;
}

QWidget* WidgetRegistry::widget(HWND hwnd) const
{
    auto it = m_widgets.find(hwnd);
    return it == m_widgets.end() ? nullptr : it->second.data();
}

HWND WidgetRegistry::hwnd_of(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = m_handles.find(w);
        // A handle whose widget has gone is stale: a new widget may live at the
        // old address.
        if (it != m_handles.end() && this->widget(it->second) == w)
            return it->second;
        if (w->isWindow())
            break;
    }
    return 0;
}

std::vector<HWND> WidgetRegistry::handles() const
{
    std::vector<HWND> result;
    result.reserve(m_widgets.size());
    for (const auto& [hwnd, widget] : m_widgets)
        result.push_back(hwnd);
    return result;
}

} // namespace pm::qt
