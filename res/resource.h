#pragma once

#define IDD_VANTREL_DIALOG 102
