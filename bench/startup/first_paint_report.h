// The report of the startup benchmark's comparison windows (the bare window
// and the floor window), so that both measure the same moment: the
// wall-clock time of the first complete frame, then the resident memory
// after idling. Needs nothing but Qt Core. The programs themselves report
// nothing: the benchmark watches their window from outside.
#pragma once

class QObject;

namespace zandrel::gui {

// Whether ZANDREL_REPORT_FIRST_PAINT=1 asks for the report.
bool firstPaintReportRequested();

// To be called from the first paint of `window`. Once the whole first frame,
// every child included, has been drawn, prints "first-paint-ns N"; after
// ZANDREL_REPORT_IDLE_MS (default 1000) of idling prints "rss-kb N" and ends
// the event loop with 0.
void reportFirstPaint(QObject* window);

}  // namespace zandrel::gui
