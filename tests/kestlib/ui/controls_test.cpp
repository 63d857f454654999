#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "kestlib/context.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/resource.h"
#include "ui_test_support.h"

using namespace res;

namespace {

const bool kControls = AddDialog({9010, "Controls", Column({
    Edit(1000), CheckBox(1001, "Check"), ComboBox(1002), ListBox(1003), MultiListBox(1004), TabControl(1005)})});


TEST(EditBox, GetNumberTable) {
  struct Case {
    const char* text;
    int32_t in;
    bool ok;
    int32_t out;
  } cases[] = {
      {"123", 0, true, 123},     {" -42 ", 0, true, -42},   {"12x", 0, false, 0},
      {"12x", 5, true, 0},       {"", 0, false, 0},         {"2147483647", 0, true, 2147483647},
      {"2147483648", 0, false, 0}, {"-2147483648", 0, true, INT32_MIN}, {"-", 3, true, 0},
  };
  QWidget dialog;
  auto* edit = new QLineEdit(&dialog);
  edit->setObjectName("1000");
  edit->setProperty("tslnControlId", 1000);
  clEditBox box(&dialog, 1000);
  for (const Case& c : cases) {
    box.SetText(c.text);
    int32_t value = c.in;
    EXPECT_EQ(box.GetNumber(value), c.ok) << c.text;
    EXPECT_EQ(value, c.out) << c.text;
  }
  EXPECT_THROW(clEditBox(&dialog, 1001), clContextError);
  clEditBox empty;
  EXPECT_FALSE(empty.Bind(&dialog, 1001));
  int32_t v = 3;
  EXPECT_FALSE(empty.GetNumber(v));
}

}  // namespace
