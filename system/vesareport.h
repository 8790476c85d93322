// The display report: runs vesa.exe and copies its "whatvesa.txt" into the log.
#pragma once

// 1 when both files were handled; 0 when one of them could not be opened.
int VesaReport();
