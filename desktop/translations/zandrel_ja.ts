<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Zandrel</name>
    <message>
        <source>The value is too large.</source>
        <translation>桁あふれです</translation>
        <extra-message>Overflow</extra-message>
    </message>
    <message>
        <source>The percent result is too large.</source>
        <translation>桁あふれです.</translation>
        <extra-message>PercentOverflow</extra-message>
    </message>
    <message>
        <source>Cannot divide by zero.</source>
        <translation>ゼロによる割り算が実行されました</translation>
        <extra-message>DivisionByZero</extra-message>
    </message>
    <message>
        <source>Quit Zandrel?</source>
        <translation>終了します．よろしいですか?</translation>
        <extra-message>QuitQuestion</extra-message>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Cop&amp;y as</source>
        <translation>形式を選んでコピー(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Duration (H:MM:SS.hh)</source>
        <translation>時:分:秒 (H:MM:SS.hh)(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>秒(&amp;S)</translation>
    </message>
    <message>
        <source>Decimal &amp;hours</source>
        <translation>時間 (10進数)(&amp;H)</translation>
    </message>
    <message>
        <source>Decimal &amp;minutes</source>
        <translation>分 (10進数)(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Copy &amp;History</source>
        <translation>履歴をコピー(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Save History as CSV…</source>
        <translation>履歴をCSVで保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Al&amp;ways on top</source>
        <translation>常に手前に表示(&amp;W)</translation>
    </message>
    <message>
        <source>Type with the main &amp;keyboard</source>
        <translation>メインキーボードで入力(&amp;K)</translation>
    </message>
    <message>
        <source>H&amp;istory</source>
        <translation>履歴(&amp;I)</translation>
    </message>
    <message>
        <source>Cl&amp;ock</source>
        <translation>時計(&amp;O)</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>バージョン情報(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Copy &amp;line</source>
        <translation>行をコピー(&amp;L)</translation>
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
        <source>Cannot save the history: the folder may not be written.</source>
        <translation>履歴を保存できません。このフォルダーには書き込めません。</translation>
        <extra-message>HistoryFolderRefuses</extra-message>
    </message>
    <message>
        <source>Cannot save the history: the disk is full.</source>
        <translation>履歴を保存できません。ディスクがいっぱいです。</translation>
        <extra-message>HistoryDiskFull</extra-message>
    </message>
    <message>
        <source>Cannot save the history: that name is not a file.</source>
        <translation>履歴を保存できません。その名前はファイルではありません。</translation>
        <extra-message>HistoryNotAFile</extra-message>
    </message>
    <message>
        <source>Cannot save the history: the file could not be written.</source>
        <translation>履歴を保存できません。ファイルに書き込めませんでした。</translation>
        <extra-message>HistoryNotWritten</extra-message>
    </message>
</context>
</TS>
