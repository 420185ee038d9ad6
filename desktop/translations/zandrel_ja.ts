<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Japanese texts: the message boxes say exactly what they have always said. -->
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Zandrel</name>
    <message>
        <source>The value is too large.</source>
        <translation>桁あふれです</translation>
    </message>
    <message>
        <source>The percent result is too large.</source>
        <translation>桁あふれです.</translation>
    </message>
    <message>
        <source>Cannot divide by zero.</source>
        <translation>ゼロによる割り算が実行されました</translation>
    </message>
    <message>
        <source>Quit Zandrel?</source>
        <translation>終了します．よろしいですか?</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy as</source>
        <translation>形式を選んでコピー</translation>
    </message>
    <message>
        <source>Duration (H:MM:SS.hh)</source>
        <translation>時:分:秒 (H:MM:SS.hh)</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Decimal hours</source>
        <translation>時間 (10進数)</translation>
    </message>
    <message>
        <source>Decimal minutes</source>
        <translation>分 (10進数)</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Copy History</source>
        <translation>履歴をコピー</translation>
    </message>
    <message>
        <source>Save History as CSV…</source>
        <translation>履歴をCSVで保存…</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>常に手前に表示</translation>
    </message>
    <message>
        <source>Type with the main keyboard</source>
        <translation>メインキーボードで入力</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時計</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Copy line</source>
        <translation>行をコピー</translation>
    </message>
    <message>
        <source>Save History as CSV</source>
        <translation>履歴をCSVで保存</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Cannot save the history to %1: %2</source>
        <translation>履歴を %1 に保存できません: %2</translation>
    </message>
</context>
</TS>
