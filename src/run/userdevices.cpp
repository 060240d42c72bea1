#include "app/applicationcore.h"

#include "run/userdevices.h"

#include <QDebug>
#include <QKeySequence>

// Response devices of the controller.

namespace {

const QString kDevicesArray = QStringLiteral("userInputDevices");
const QString kDeviceName = QStringLiteral("deviceName");
const QString kSeparator = QStringLiteral("@@-@@");

// The whole table is written anew: the placeholder first, then every device by name.
void storeUserDevices(QSettings* settings, const QVariantMap& devices)
{
    settings->remove(kDevicesArray);
    settings->beginWriteArray(kDevicesArray, devices.size() + 1);
    settings->setArrayIndex(0);
    settings->setValue(kDeviceName, kNoUserInputDevice);
    int index = 1;
    for (auto device = devices.cbegin(); device != devices.cend(); ++device, ++index) {
        settings->setArrayIndex(index);
        settings->setValue(kDeviceName, device.key());
        const QVariantMap buttons = device.value().toMap();
        for (auto button = buttons.cbegin(); button != buttons.cend(); ++button)
            settings->setValue(button.key(), button.value().toString());
    }
    settings->endArray();
}

// The text a key types names the same key as its code when it is one character whose
// capital is that code (letters, digits, punctuation, the space bar).
bool typesStartKey(const QString& text, int startKey)
{
    return text.size() == 1 && startKey > 0 && int(text.at(0).toUpper().unicode()) == startKey;
}

// Key events count only during a run and only for the buttons of the selected device. The
// start key is the scanner's pulse, never a response, even where a device shares it.
bool isLoggedButton(bool running, const QVariantMap& devices, const QString& device, const QString& key,
                    int startKey, QString* label)
{
    if (!running || typesStartKey(key, startKey))
        return false;
    const QVariantMap buttons = devices.value(device).toMap();
    if (!buttons.contains(key))
        return false;
    *label = buttons.value(key).toString();
    return true;
}

} // namespace

void ApplicationCore::addUserInputDevice(QString deviceName, QStringList keys)
{
    qDebug().noquote().nospace() << "Added device " << deviceName << " buttons " << keys;
    QVariantMap buttons;
    for (const QString& entry : qAsConst(keys)) {
        const QStringList parts = entry.split(kSeparator);
        buttons.insert(parts.at(0), parts.size() > 1 ? parts.at(1) : QString());
    }
    m_userDevices.insert(deviceName, buttons);
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(settings(), m_userDevices);
}

void ApplicationCore::removeUserInputDevice(QString deviceName)
{
    m_userDevices.remove(deviceName);
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(settings(), m_userDevices);
    if (deviceName == m_currentUserDevice)
        setCurrentUserDevice(kNoUserInputDevice);
}

void ApplicationCore::userInputDevicePressed(QString key)
{
    QString label;
    if (!isLoggedButton(m_running, m_userDevices, m_currentUserDevice, key, waitKey(), &label))
        return;
    qDebug().noquote() << QStringLiteral("PRESSED USER ") + (label.isEmpty() ? key : label);
    m_engine.userInputDevicePressed(key, m_currentUserDevice, label);
}

void ApplicationCore::userInputDeviceReleased(QString key)
{
    QString label;
    if (!isLoggedButton(m_running, m_userDevices, m_currentUserDevice, key, waitKey(), &label))
        return;
    qDebug().noquote() << QStringLiteral("RELEASED USER ") + (label.isEmpty() ? key : label);
    m_engine.userInputDeviceReleased(key);
}

QString ApplicationCore::getStringKey(int key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

void ApplicationCore::setCurrentUserDevice(QString value)
{
    if (m_currentUserDevice == value)
        return;
    m_currentUserDevice = value;
    settings()->setValue(QStringLiteral("currentUserDevice"), value);
    emit currentUserDeviceChanged(value);
}
