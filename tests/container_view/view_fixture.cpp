// The container-on-Qt fixture.
#include "tests/container_view/view_fixture.h"

#include "platform/qt/container_pane.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/run_loop.h"

#include <QApplication>
#include <QHeaderView>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace view_tests {

// Static because client_proc is a plain window procedure with no pointer to the running test. They
// outlive a test, so SetUp resets all three.
OwnerDraws ViewSession::owner_draws = OwnerDraws::Nothing;
std::vector<DrawItemSeen> ViewSession::draw_items;
std::vector<ViewSession::Notification> ViewSession::notifications;

namespace {

// Runs during static initialization, before a QApplication built in main could read the variable.
// The last argument 0 keeps a platform already set in the environment, so a run can be watched on
// a real screen.
const bool offscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

// The line breaks make two-line titles; a leading one leaves the first line blank and puts the
// word on the second.
CHAR title_name[] = "Check\nNumber";
CHAR title_date[] = "\nDate";
CHAR title_amount[] = "\nAmount";

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IDC_REGISTER) {
            const USHORT code = SHORT2FROMMP(mp1);
            // CN_ENTER wraps the record in a NOTIFYRECORDENTER; for the other codes mp2 is taken
            // as the record pointer itself.
            PRECORDCORE record = code == CN_ENTER ? static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2))->pRecord
                                                  : static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
            ViewSession::notifications.push_back({code, record});
        }
        return nullptr;
    case WM_DRAWITEM: {
        auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
        // Both structures are copied, so a test can still read them after the message has
        // returned. Recording comes before the answer, so draw_items fills in either mode.
        ViewSession::draw_items.push_back({*item, *reinterpret_cast<CNRDRAWITEMINFO*>(item->hItem)});
        if (ViewSession::owner_draws == OwnerDraws::Nothing)
            return MRFROMLONG(FALSE);
        WinFillRect(item->hps, &item->rclItem, (item->fsAttribute & CRA_SELECTED) ? CLR_BLUE : CLR_GREEN);
        return MRFROMLONG(TRUE);
    }
    case WM_PAINT: {
        // The begin and end pair validates the update region; without it WM_PAINT would keep
        // coming and settle would not find the queue idle.
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_CLOSE:
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

// The order matters: the backend before the first Win call, the class before the frame, the
// columns before the CNRINFO that names one of them. A failed ASSERT leaves this method early, and
// TearDown still runs, which is why it tests its handles.
void ViewSession::SetUp()
{
    ASSERT_TRUE(offscreen);
    owner_draws = OwnerDraws::Nothing;
    draw_items.clear();
    notifications.clear();
    pm::qt::install_backend();
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "ViewTestClient", client_proc, CS_SIZEREDRAW, 0));
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ViewTestClient", "View", 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(WinSetWindowPos(
        frame, HWND_TOP, 100, 100, 520, 300, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE));
    RECTL rc{};
    WinQueryWindowRect(client, &rc);
    cnr = WinCreateWindow(client, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, rc.xRight, rc.yTop,
        client, HWND_BOTTOM, IDC_REGISTER, nullptr, nullptr);
    ASSERT_NE(cnr, 0u);

    auto* first =
        static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(3), nullptr)));
    ASSERT_NE(first, nullptr);
    columns[0] = first;
    columns[1] = first->pNextFieldInfo;
    columns[2] = columns[1]->pNextFieldInfo;
    columns[0]->pTitleData = title_name;
    columns[0]->flTitle = CFA_CENTER;
    // offStruct ties a column to a member of TestRecord, and flData says how the bytes there are
    // read, so the two must change together.
    columns[0]->flData = CFA_STRING | CFA_LEFT | CFA_SEPARATOR | CFA_HORZSEPARATOR;
    columns[0]->offStruct = offsetof(TestRecord, name);
    columns[1]->pTitleData = title_date;
    columns[1]->flTitle = CFA_CENTER;
    columns[1]->flData = CFA_DATE | CFA_RIGHT | CFA_HORZSEPARATOR;
    columns[1]->offStruct = offsetof(TestRecord, date);
    columns[2]->pTitleData = title_amount;
    columns[2]->flTitle = CFA_RIGHT;
    // CFA_STRING stays beside CFA_OWNER so that the view has a text to draw when the client
    // answers FALSE.
    columns[2]->flData = CFA_STRING | CFA_OWNER | CFA_RIGHT | CFA_HORZSEPARATOR;
    columns[2]->offStruct = offsetof(TestRecord, amount);
    FIELDINFOINSERT insert{};
    insert.cb = sizeof insert;
    // The field holds either a column to insert after or a CMA_ constant disguised as a pointer,
    // hence the double cast.
    insert.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(static_cast<ULONG_PTR>(CMA_FIRST));
    insert.fInvalidateFieldInfo = TRUE;
    insert.cFieldInfoInsert = 3;
    ASSERT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert))), 3u);
    CNRINFO info{};
    info.cb = sizeof info;
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    // The date is the last column of the left pane, which leaves the amount alone in the right
    // one; cell_on_screen relies on this.
    info.pFieldInfoLast = columns[1];
    info.xVertSplitbar = 220;
    ASSERT_TRUE(WinSendMsg(
        cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR)));
    // The length 7 counts the six characters of the font name and its terminator.
    WinSetPresParam(cnr, PP_FONTNAMESIZE, 7, const_cast<char*>("8.Helv"));
    WinSetFocus(HWND_DESKTOP, cnr);
    settle();
    ASSERT_NE(view(), nullptr);
}

// The windows go first and the texts last, since the container's records point into owned_.
void ViewSession::TearDown()
{
    if (hmq)
        WinDestroyMsgQueue(hmq);
    if (hab)
        WinTerminate(hab);
    records.clear();
    owned_.clear();
}

// Each text gets its own heap block, so pointers handed out earlier stay valid when the vector
// grows.
PSZ ViewSession::keep(const std::string& text)
{
    owned_.push_back(std::make_unique<char[]>(text.size() + 1));
    std::memcpy(owned_.back().get(), text.c_str(), text.size() + 1);
    return owned_.back().get();
}

// Numbering continues from records.size(), so add(3) followed by add(1) names the last one with a
// 3. Days wrap after ten records: number 12 gets day 17.
std::vector<TestRecord*> ViewSession::add(int count, const char* name)
{
    std::vector<TestRecord*> added;
    for (int i = 0; i < count; ++i) {
        auto* r = static_cast<TestRecord*>(PVOIDFROMMR(
            WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(sizeof(TestRecord) - sizeof(MINIRECORDCORE)), MPFROMSHORT(1))));
        EXPECT_NE(r, nullptr);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so the loop ends here before the null pointer is used.
        if (!r)
            break;
        const std::size_t n = records.size();
        r->name = keep(std::string(name) + " " + std::to_string(n));
        r->date.month = 3;
        r->date.day = static_cast<UCHAR>(15 + n % 10);
        r->date.year = 26;
        r->amount = keep(std::string("$").append(std::to_string(n)).append(".00"));
        RECORDINSERT ri{};
        ri.cb = sizeof ri;
        ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
        ri.zOrder = CMA_TOP;
        ri.cRecordsInsert = 1;
        EXPECT_NE(LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri))), 0u);
        records.push_back(r);
        added.push_back(r);
    }
    return added;
}

void ViewSession::select(PRECORDCORE record)
{
    WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(record), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
}

bool ViewSession::pump_until(const std::function<bool()>& condition)
{
    return harness::run_loop_until(condition);
}

void ViewSession::settle()
{
    // Posted messages, the view's own posted sync and Qt's layouts: a few idle
    // rounds in a row.
    int idle = 0;
    // A message sets the count back to zero, so five empty rounds must follow the last one. The
    // cap of 20000 ends the loop if messages never stop.
    for (int round = 0; round < 20000 && idle < 5; ++round) {
        QMSG q;
        if (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            idle = 0;
            // WM_QUIT is removed but not dispatched, and the loop goes on.
            if (q.msg != WM_QUIT)
                WinDispatchMsg(hab, &q);
        } else {
            QCoreApplication::processEvents();
            ++idle;
        }
    }
}

pm::qt::ContainerView* ViewSession::view() const
{
    return dynamic_cast<pm::qt::ContainerView*>(pm::qt::widget_for(cnr));
}

QRect ViewSession::row_on_screen(PRECORDCORE record, bool right) const
{
    pm::qt::ContainerView* v = view();
    pm::qt::PaneView* pane = right ? v->right_pane() : v->left_pane();
    const long p = store().position_of(record);
    const auto& model = *static_cast<const pm::qt::RecordWindowModel*>(pane->model());
    // The checks run in this order because the subtraction is unsigned and would wrap for a
    // position before the window. With first 3 and 12 rows, position 5 is row 2, while 2 and 15
    // give a null rectangle.
    if (p < 0 || static_cast<std::size_t>(p) < model.first() ||
        static_cast<std::size_t>(p) - model.first() >= static_cast<std::size_t>(model.rowCount()))
        return {};
    const int row = static_cast<int>(static_cast<std::size_t>(p) - model.first());
    const QRect in_pane(0, pane->rowViewportPosition(row), pane->viewport()->width(), pane->rowHeight(row));
    return QRect(pane->viewport()->mapTo(v, in_pane.topLeft()), in_pane.size());
}

QRect ViewSession::cell_on_screen(PRECORDCORE record, int column) const
{
    pm::qt::ContainerView* v = view();
    const bool right = column == 2;
    pm::qt::PaneView* pane = right ? v->right_pane() : v->left_pane();
    const QRect row = row_on_screen(record, right);
    if (row.isNull())
        return {};
    const int x = pane->columnViewportPosition(column);
    const QPoint at = pane->viewport()->mapTo(v, QPoint(x, 0));
    return QRect(at.x(), row.top(), pane->columnWidth(column), row.height());
}

QPoint ViewSession::in_viewport(QPoint view_point, bool right) const
{
    pm::qt::PaneView* pane = right ? view()->right_pane() : view()->left_pane();
    return pane->viewport()->mapFrom(view(), view_point);
}

// The rectangle is clipped to the image first, so one lying outside counts 0. QRect's bottom and
// right are inclusive, hence the <= in both loops.
int count_pixels(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& test)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

} // namespace view_tests
