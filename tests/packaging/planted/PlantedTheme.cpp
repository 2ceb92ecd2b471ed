// A Qt plugin that declares itself the platform theme a GNOME or KDE desktop asks for and marks its
// loading (PlantedMark.h).

#include <QObject>
#include <QtPlugin>

#include "PlantedMark.h"

namespace {
const vl::test::PlantedMark mark("platformthemes");
}

class PlantedTheme : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "PlantedTheme.json")
};

#include "PlantedTheme.moc"
