// Standard input, output and error: their descriptor numbers taken whatever
// the program was started with.
#pragma once

namespace zandrel {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed (as
// `2>&-`, cron and some launchers leave them). Run before anything else is
// opened: a file or connection opened first would take the free number,
// and what is written to standard error (Qt's warnings) would go into it;
// an X connection taking descriptor 2 stops the program for good.
//
// /dev/null is opened the way the stream is not used (standard input for
// writing, the others for reading), so each still acts as the closed stream
// it stands for: reading or writing it fails, and the batch driver reports
// a closed standard output or input as before.
void openMissingStandardStreams();

}  // namespace zandrel
