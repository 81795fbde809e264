/* Prints a file's access list (the DACL of its security descriptor) in the system's
   text form, and the current user's SID, for the check that the module file is the
   user's alone: "FILE-SDDL\nUSER-SID". */
#include <stdio.h>
#include <windows.h>
#include <sddl.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    DWORD needed = 0;
    GetFileSecurityA(argv[1], DACL_SECURITY_INFORMATION, NULL, 0, &needed);
    static unsigned char descriptor[4096];
    if (needed > sizeof descriptor ||
        !GetFileSecurityA(argv[1], DACL_SECURITY_INFORMATION, descriptor, sizeof descriptor, &needed))
        return 1;
    char* text = NULL;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, NULL))
        return 1;
    HANDLE token = NULL;
    static unsigned char user[256];
    char* sid = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) ||
        !GetTokenInformation(token, TokenUser, user, sizeof user, &needed) ||
        !ConvertSidToStringSidA(((TOKEN_USER*)user)->User.Sid, &sid))
        return 1;
    printf("%s\n%s\n", text, sid);
    return 0;
}
