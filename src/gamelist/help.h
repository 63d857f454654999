#pragma once
// The help window: our own HTML pages from the data folder's "help" folder,
// shown by context number (1000 the game list, 1001 tile matching, 901 the
// layout editor, each game type's own number). A number without a page
// opens the contents page.
class QWidget;
class QTextBrowser;

// Opens (or raises) the one help window at the context's page.
void ShowHelp(int context);
// Opens the contents page.
void ShowHelpContents();
// The open help window and its browser; null when none is open.
QWidget* HelpWindow();
QTextBrowser* HelpBrowser();
