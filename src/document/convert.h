#pragma once

// The conversion from the command line:
//   slatewise --convert INPUT OUTPUT [--page-size WxH]
// reads INPUT as a document (".slate", ".xslate", any file beginning with "IEV", or a
// ".old-swtb" file of objects) and writes OUTPUT by its extension: ".slate", ".xslate", or
// one ".bmp" / ".png" picture per page. The pages' objects pass through unchanged. Needs no
// window and no display: without a running application it makes its own, offscreen when no
// X display is at hand. Page size: the option, else the primary screen's, else 1920x1080.
// Returns the exit code: 0 on success; 1 on failure, with the message on standard error.
int slatewiseConvert(int argc, char **argv);

// True when the command line asks for the conversion.
bool isConvertCommand(int argc, char **argv);
