// A container on the real Qt half, offscreen: a frame whose client owns a
// container with three columns (a text, a date, an owner-drawn amount) split
// after the date, records of a small struct, the loop run until things settle,
// and helpers that find rows on the screen.
#pragma once

#include "platform/container/container_proc.h"
#include "platform/container/record_store.h"
#include "platform/qt/container_view.h"

#include <pm/pm.h>

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace view_tests {

struct TestRecord {
    MINIRECORDCORE rc;
    PSZ name;
    CDATE date;
    PSZ amount;
};

// What the client answers to WM_DRAWITEM.
enum class OwnerDraws {
    Nothing,     // FALSE: the view draws the cell itself
    GreenOrBlue, // fills the cell green (blue when selected) and answers TRUE
};

struct DrawItemSeen {
    OWNERITEM item;
    CNRDRAWITEMINFO info;
};

class ViewSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Records with the given names (date 3/15/26 + i days, amount "$i.00"),
    // appended; returns them in order.
    std::vector<TestRecord*> add(int count, const char* name = "Entry");
    void select(PRECORDCORE record);
    // Runs the loop until the condition holds, sleeping while nothing happens
    // (false when it never does; see harness::run_loop_until).
    bool pump_until(const std::function<bool()>& condition);
    // Runs the loop until nothing is waiting and the view has applied the store.
    void settle();

    pm::qt::ContainerView* view() const;
    pm::container::RecordStore& store() const { return *pm::container_store(cnr); }
    // A record's row on the screen, in the view's Qt coordinates (null rect when
    // it is not in the window of rows); left or right pane.
    QRect row_on_screen(PRECORDCORE record, bool right = false) const;
    // The cell of a record in a column, in the view's coordinates.
    QRect cell_on_screen(PRECORDCORE record, int column) const;
    // A point of the view as the pane's viewport sees it.
    QPoint in_viewport(QPoint view_point, bool right = false) const;

    HAB hab = 0;
    HMQ hmq = 0;
    HWND frame = 0, client = 0, cnr = 0;
    PFIELDINFO columns[3] = {};
    std::vector<TestRecord*> records;

public:
    // What the client window saw and how it answers.
    static OwnerDraws owner_draws;
    static std::vector<DrawItemSeen> draw_items;
    struct Notification {
        USHORT code;
        PRECORDCORE record;
    };
    static std::vector<Notification> notifications;

private:
    std::vector<std::unique_ptr<char[]>> owned_; // the records' texts
    PSZ keep(const std::string& text);
};

// Pixels of an image inside a rectangle that satisfy a test.
int count_pixels(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& test);

} // namespace view_tests
