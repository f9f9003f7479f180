#pragma once
// Numbers of the program's dialog templates, controls, icon and cursor, and the names and
// commands that the program and another copy of it agree on.

#include "platform/afx_types.h" // IDOK 1 and IDCANCEL 2, the standard buttons

// dialog templates
constexpr int IDD_ABOUT = 100;
constexpr int IDD_CALCULATOR = 101;
constexpr int IDD_VARIABLE = 102;
constexpr int IDD_USER_FUNCTION = 103;
constexpr int IDD_OPTION = 104;

// icon and cursor
constexpr int IDI_MIRVANE = 2;
constexpr int IDCUR_POINTING_HAND = 200;

// the resident frame: its window class, by which a second copy finds the running one, and
// the About entry of its icon's menu, which a second copy may ask for
constexpr char MIRVANE_CLASS_NAME[] = "MirvaneFrameClass";
constexpr UINT IDM_ABOUT = 0x8000;

// static controls that no code addresses
constexpr int IDC_STATIC = -1;

// calculator: push buttons
constexpr int IDC_CALCULATE = 1000;
constexpr int IDC_CLOSE = 1001;
constexpr int IDC_VERSION = 1002;
constexpr int IDC_HELP = 1003;
constexpr int IDC_USER_FUNCTIONS = 1004;
constexpr int IDC_VARIABLES = 1005;
constexpr int IDC_COPY_RESULT = 1006;
constexpr int IDC_OPTIONS = 1007;
constexpr int IDC_ENG_PLUS = 1008;
constexpr int IDC_ENG_MINUS = 1009;

// calculator: expression and result
constexpr int IDC_EXPRESSION = 1100;
constexpr int IDC_RESULT = 1101;

// calculator: base radio group, in the order of m_nBase
constexpr int IDC_BASE_BIN = 1202;
constexpr int IDC_BASE_OCT = 1203;
constexpr int IDC_BASE_HEX = 1204;
constexpr int IDC_BASE_DEC = 1205;
constexpr int IDC_BASE_SEXAGESIMAL = 1206;

// calculator: angle radio group, in the order of m_nAngle
constexpr int IDC_ANGLE_DEG = 1207;
constexpr int IDC_ANGLE_RAD = 1208;
constexpr int IDC_ANGLE_GRA = 1209;

// variables
constexpr int IDC_CHANGE = 1300;
constexpr int IDC_VALUE = 1400;
constexpr int IDC_VARIABLE_LIST = 1401;

// user-defined functions: row i (0 to 4) has name IDC_FUNCTION_NAME1 + i and
// expression IDC_FUNCTION_EXPR1 + i
constexpr int IDC_FUNCTION_NAME1 = 1500;
constexpr int IDC_FUNCTION_NAME2 = 1501;
constexpr int IDC_FUNCTION_NAME3 = 1502;
constexpr int IDC_FUNCTION_NAME4 = 1503;
constexpr int IDC_FUNCTION_NAME5 = 1504;
constexpr int IDC_FUNCTION_EXPR1 = 1510;
constexpr int IDC_FUNCTION_EXPR2 = 1511;
constexpr int IDC_FUNCTION_EXPR3 = 1512;
constexpr int IDC_FUNCTION_EXPR4 = 1513;
constexpr int IDC_FUNCTION_EXPR5 = 1514;

// options
constexpr int IDC_RESIDENT = 1600;
constexpr int IDC_TOP_MOST = 1601;
constexpr int IDC_AUTO_COPY = 1602;
