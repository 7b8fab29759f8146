#pragma once

// [Scontrino] DriverCassa: how a fiscal receipt leaves the touch program.
enum class ReceiptDriver {
    // The command file PathFile, for the receipt program started hidden.
    File = 0,
    // The command file PathFile; the program waits for the answer files.
    AnsweredFile = 1,
    // A dated command file per receipt, for a receipt program with a window.
    DatedFile = 2,
    // The cash register that asks the program for its descriptions (TWnScontrino).
    RegisterControl = 3,
    // Command files written under Temp\ and copied to PathFile: plain lines (4), sale
    // lines with their description (5), and with the department too (7).
    TempFile = 4,
    TempFileVend = 5,
    // The serial cash register fed by the program itself on the receipt COM port.
    SerialRegister = 6,
    TempFileVendDept = 7,
    // The fiscal-printer layer: no command file.
    FiscalLayer = 8,
    // The command file PathFile, nothing after it.
    PlainFile = 9,
};

// The driver of a stored value; any value out of range reads as File.
constexpr ReceiptDriver ReceiptDriverFrom(int value)
{
    return value >= 0 && value <= 9 ? static_cast<ReceiptDriver>(value) : ReceiptDriver::File;
}
