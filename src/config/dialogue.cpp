#include "config/dialogue.h"

#include <array>
#include <string_view>

#include "config/config_error.h"
#include "config/console.h"
#include "config/driver_files.h"
#include "config/edition.h"
#include "config/hercules.h"
#include "config/key_wait.h"

namespace vexa::config {
namespace {

using Messages = std::string_view[];

// Like every line CONFIG prints, each fits an 80-column terminal.
constexpr std::string_view kTitleBanner =
    "CONFIG\n"
    "Configures VEXA " CONFIG_VERSION
    ", the signal-processing calculator, for your computer.\n"
    "Quenlow Software\n";

constexpr std::string_view kIntroduction =
    kDemoEdition ? "\nThe CONFIG program will configure the VEXA demo to run on your computer."
                 : "\nThe CONFIG program will configure VEXA to run on your computer.";

constexpr Messages kBackupWarning = {
    "\nPlease make a backup copy of this disk now, as this program",
    "\nwill customize this disk to run only on your system.",
    "\n\nTo make a backup copy press Ctrl-Break now.  Otherwise,",
    "\npress any key to continue...",
};

constexpr Messages kRequirements = {
    "\n\nTo run VEXA you must have an IBM PC/XT/AT/System/2 or",
    "\ncompatible with 256K of memory, running DOS 2.1 or higher.",
    "\nIn addition, VEXA requires a graphics adapter.\n",
};
constexpr std::string_view kRequirementsQuestion =
    "\nDo you have this minimum configuration, (Y) or (N) ? ";
constexpr std::string_view kRequirementsMissing =
    "\nVEXA will not be able to run without those minimum hardware requirements\n\n";

constexpr Messages kAdapterList = {
    "\n\nThe next step is to identify your graphics adapter,",
    "\nVEXA supports the ",
    "\n (1) Hercules graphics adapter or compatible.",
    "\n (2) IBM CGA, EGA, VGA adapters or compatible.\n",
};
constexpr std::string_view kAdapterQuestion =
    "\nWhich do you have, (1) or (2) (or (3) for not listed) ? ";
constexpr int kAdapterNotListed = 3;
constexpr int kHercules = 1;
constexpr Messages kAdapterMissing = {
    "\nRelease 2.0 of VEXA will support more graphics devices.",
    "\nContact Quenlow Software for availability.",
};

constexpr Messages kDeviceList = {
    "\n\nVEXA supports the following graphics output devices",
    "\n (1) No output device.",
    "\n (2) IBM/Epson graphics printer or compatible",
    "\n (3) Hewlett Packard 7470A/7475A plotter or compatible",
    "\n (4) Both (2) and (3)\n",
};
constexpr std::string_view kDeviceQuestion = "\nWhich do you have, (1), (2), (3) or (4) ? ";
constexpr int kNoOutputDevice = 1;

// The notes for output devices 1 to 4; an empty entry is no message. With both devices the
// printer note comes last and has no line break of its own at its end.
constexpr std::string_view kPrinterNote =
    "\n\n**NOTE: The printer must be connected to printer port #1\n";
constexpr std::string_view kPrinterNoteLast =
    "\n\n**NOTE: The printer must be connected to printer port #1";
constexpr std::string_view kPlotterNote1 =
    "\n\n**NOTE: The plotter must be connected to the COM1 port";
constexpr std::string_view kPlotterNote2 =
    "\n        and set up according to the instructions in the";
constexpr std::string_view kPlotterNote3 =
    "\n        plotter manual.  Recommended 2400 baud or less.";
constexpr std::array<std::array<std::string_view, 4>, kOutputDeviceChoices> kDeviceNotes = {{
    {},
    {kPrinterNote},
    {kPlotterNote1, kPlotterNote2, kPlotterNote3},
    {kPlotterNote1, kPlotterNote2, kPlotterNote3, kPrinterNoteLast},
}};

constexpr Messages kInstallationList = {
    "\n\nVEXA can be operated from either a floppy or hard drive.",
    "\n (1) Floppy installation (on this disk).",
    "\n (2) Hard disk installation (on C:\\VEXA).\n",
};
constexpr std::string_view kInstallationQuestion = "\nSelect (1) or (2) ? ";
constexpr int kHardDisk = 2;

constexpr Messages kDemoDeviceNotice = {
    "\n[VEXA supports both printers and plotters for graphics output]",
    "\n[although this demo will not demonstrate those features.     ]\n",
};
constexpr Messages kDemoClosing = {
    "\n\n[Trademark Owners: IBM/IBM; Hercules/Hercules Technology Corp.;",
    "\nCompaq/Compaq Computer Corp.]",
    "\n\nNow loading demo version of VEXA...",
};

}  // namespace

int Dialogue::run_config() {
  print(kTitleBanner);
  print(kIntroduction);
  if constexpr (!kDemoEdition) {
    print_all(kBackupWarning);
    wait_for_key();
  }
  print_all(kRequirements);
  if (!answers_.ask_yes_no(kRequirementsQuestion)) {
    print(kRequirementsMissing);
    return 1;
  }
  print_all(kAdapterList);
  int adapter = answers_.ask_choice(kAdapterQuestion, kAdapterNotListed);
  if (adapter == kAdapterNotListed) {
    print_all(kAdapterMissing);
    return 1;
  }
  return kDemoEdition ? finish_demo(adapter) : finish_full(adapter);
}

int Dialogue::end_at_input_end() {
  // Once assign.sys is written, a dialogue that cannot finish must not leave it behind.
  if (assign_sys_written_) return report_failure(ConfigFailure(std::string(kInputEndedText)));
  print("\n");
  print(kInputEndedText);
  return 1;
}

int Dialogue::finish_full(int adapter) {
  print_all(kDeviceList);
  int devices = answers_.ask_choice(kDeviceQuestion, kOutputDeviceChoices);
  delete_file(kAssignSys);
  for (std::string_view note : kDeviceNotes[static_cast<std::size_t>(devices - 1)]) print(note);
  assign_sys_written_ = true;
  write_driver_file(kAssignSys, assign_sys_content(adapter, devices));

  print_all(kInstallationList);
  int installation = answers_.ask_choice(kInstallationQuestion, kHardDisk);
  delete_file(kRunVexaBat);
  write_driver_file(kRunVexaBat, runvexa_bat_content(adapter));
  return installation == kHardDisk ? 2 : 0;
}

int Dialogue::finish_demo(int adapter) {
  if (adapter == kHercules) switch_hercules_to_full();
  print_all(kDemoDeviceNotice);
  delete_file(kAssignSys);
  assign_sys_written_ = true;
  write_driver_file(kAssignSys, assign_sys_content(adapter, kNoOutputDevice));
  print_all(kDemoClosing);
  return 0;
}

}  // namespace vexa::config
