// The Qt window of a top-level PM window. It turns the title bar's close button
// into WM_SYSCOMMAND SC_CLOSE and reports the user's moving and sizing back to
// the window manager.
#pragma once

#include <pm/types.h>

#include <QWidget>

namespace pm::qt {

class FrameWidget final : public QWidget {
public:
    explicit FrameWidget(HWND hwnd);

    HWND hwnd() const { return m_hwnd; }
    // True while the geometry the user gave the window is being handed to the
    // window manager; its answer need not be applied to the window again.
    bool is_reporting() const { return m_reporting; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void report_geometry();

    HWND m_hwnd;
    bool m_reporting = false;
};

} // namespace pm::qt
