#pragma once

#include "helpfile.h"
#include "systemservices.h"

#include "platform/inifile.h"
#include "platform/linux/accounthome.h"
#include "platform/linux/linuxdosservices.h"
#include "platform/linux/linuxdriveletters.h"
#include "platform/linux/linuxdrivequeries.h"
#include "platform/linux/linuxfilestore.h"
#include "platform/linux/linuxprocessorprobe.h"
#include "platform/linux/linuxsystemresources.h"
#include "platform/linux/systemclock.h"
#include "platform/linux/terminationsignals.h"
#include "platform/linux/x11windowsystem.h"

#include <QGuiApplication>

#include <memory>

// The Linux answers to every system service of the main window, and where its files are, for as
// long as it lives. Build it after the application object.
class LinuxSystem
{
public:
    LinuxSystem()
        : m_dos(m_driveLetters)
    {
        m_services.clock = &m_clock;
        m_services.dos = &m_dos;
        m_services.drives = &m_drives;
        m_services.resources = &m_resources;
        m_services.processor = &m_processor;
        m_services.files = &m_files;
        m_services.settingsFile = settingsFilePath(accountHomeFolder());
        m_services.helpFile = helpFilePath(QStringLiteral("KSTR.HLP"));
        if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            m_windowSystem = std::make_unique<X11WindowSystem>(x11->connection());
    }
    LinuxSystem(const LinuxSystem &) = delete;
    LinuxSystem &operator=(const LinuxSystem &) = delete;

    const SystemServices &services() const { return m_services; }
    // SIGTERM, SIGINT and SIGHUP, for the program's end (SessionEnd).
    TerminationRequests &terminationRequests() { return m_terminationSignals; }
    // The X server, for the main window's start and end (WindowArrival, SessionEnd); none on
    // Wayland.
    WindowSystem *windowSystem() { return m_windowSystem.get(); }

private:
    SystemClock m_clock;
    LinuxDriveLetters m_driveLetters;
    LinuxDosServices m_dos;
    LinuxDriveQueries m_drives;
    LinuxSystemResources m_resources;
    LinuxProcessorProbe m_processor;
    LinuxFileStore m_files;
    SystemServices m_services;
    TerminationSignals m_terminationSignals;
    std::unique_ptr<X11WindowSystem> m_windowSystem;
};
