#pragma once
// The names and texts of the main window: the product's file names, the
// message-box skins and the messages shown in them.

// The product.
inline constexpr wchar_t kProductDisplayName[] = L"Quillmark Reader";
inline constexpr wchar_t kProductFolderName[] = L"Quillmark";
inline constexpr wchar_t kProductExeName[] = L"Quillmark.exe";
// The product's uninstaller, as it runs while it removes a copy.
inline constexpr wchar_t kUninstallerExeName[] = L"Quillmark_un_asa.exe";
// The folder in the roaming application data that an administrator's copy goes to.
inline constexpr wchar_t kRoamingInstallFolder[] = L"inkwell";

// Message-box skins.
inline constexpr wchar_t kBoxOneSkin[] = L"MessageBox1Wnd.xml";
inline constexpr wchar_t kBoxTwoSkin[] = L"MessageBox2Wnd.xml";
inline constexpr wchar_t kInstalledTipSkin[] = L"InstalledPathTipWnd.xml";
inline constexpr wchar_t kExitTipSkin[] = L"ExitTipWnd.xml";
inline constexpr wchar_t kNetworkTipSkin[] = L"NetworkTipWnd.xml";

// Captions and messages.
inline constexpr wchar_t kTipCaption[] = L"温馨提示";
inline constexpr wchar_t kMessageCaption[] = L"消息";
inline constexpr wchar_t kProductRunningText[] =
    L"安装程序检测到Quillmark Reader\r\n正在运行，请退出程序后再安装";
inline constexpr wchar_t kInvalidPathText[] = L"无效路径";
inline constexpr wchar_t kLowDiskText[] = L"当前磁盘剩余空间低于1GB，请修改安装路径";
inline constexpr wchar_t kPoorNetworkText[] = L"当前网络环境较差，请在网络通畅时进行安装";
inline constexpr wchar_t kInstallFailedText[] = L"安装失败";
inline constexpr wchar_t kSignatureRefusedText[] =
    L"安装包签名校验失败，请从官方网站重新下载安装程序";

// Progress texts, formatted with the percentage.
inline constexpr wchar_t kProgressWaitFormat[] = L"正在安装中:%d%%，请稍候...";
inline constexpr wchar_t kProgressPatienceFormat[] = L"正在安装中:%d%%，请耐心等待...";
inline constexpr wchar_t kProgressResetText[] = L"正在安装中:0%，请稍候...";
