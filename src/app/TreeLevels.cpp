// The program entry of the window program.
#include "app/uMain.h"
#include "shell/uCommon.h"
#include "ui/uDApplication.h"

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  application.setApplicationName(TL_PRODUCT_NAME);
  CreateMainForm();
  fMain->show();
  application.exec();
  CommonFree();
  return 0;
}
