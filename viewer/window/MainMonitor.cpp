// The monitor-setting menu: the checked item's Tag is Display.MonitorSet; each setting from 1 on
// brings its colour ratios.
#include "viewer/window/Main.h"

#include <QAction>
#include <QMenu>

namespace {

struct MonitorRatios {
    double red;
    double green;
    double blue;
};

// Rows 1 to 7 of the settings; setting 0 applies no correction.
const MonitorRatios kMonitorRatios[8] = {
    {1.0, 1.0, 1.0},    {1.0, 1.0, 1.0},   {1.04, 0.99, 0.89}, {0.95, 0.98, 1.1},
    {0.96, 1.01, 1.13}, {0.92, 0.99, 1.23}, {1.09, 1.01, 0.81}, {1.05, 1.02, 0.91},
};

}  // namespace

void TMainForm::SelectMonitorItem(QAction* item)
{
    Display.MonitorSet = Tag(item);
    item->setChecked(true);
    LoadMonitorRatios();
}

void TMainForm::LoadMonitorRatios()
{
    if (Display.MonitorSet < 1 || Display.MonitorSet > 7)
        return;
    const MonitorRatios& ratios = kMonitorRatios[Display.MonitorSet];
    Display.Monitor.SetRatio(ratios.red, ratios.green, ratios.blue);
}

void TMainForm::SelectStoredMonitorItem()
{
    const QList<QAction*> items = SubMenu("moMonitorSetting")->actions();
    const auto separator = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return item->objectName() == "momSep1";
    });
    if (separator == items.end() || separator + 1 == items.end())
        return;
    const auto match = std::find_if(separator + 1, items.end(), [this](const QAction* item) {
        return Tag(item) == Display.MonitorSet;
    });
    SelectMonitorItem(match != items.end() ? *match : *(separator + 1));
}
